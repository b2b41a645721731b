#pragma once
// The parts of the own moderation record that other features keep: the credit ledger, the
// ratings received and the sessions' addresses. SQL only.
#include <cstdint>
#include <optional>
#include <vector>

#include "service/core/database.hpp"
#include "service/credit/credit_store.hpp"

namespace cv::service::moderation {

// The ratings window of the record.
constexpr std::int64_t ratings_window_ms = 30LL * 24 * 60 * 60 * 1000;
// How much of the ledger the record carries; the page pages through it.
constexpr std::int64_t ledger_entries = 200;

struct CreditRecord {
  std::int64_t score;
  std::vector<credit::LedgerEntry> ledger;
};

struct ReceivedRatings {
  std::int64_t plus;
  std::int64_t minus;
};

class RecordStore {
 public:
  explicit RecordStore(Database& db) : db_(db) {}

  cv::result<CreditRecord> credit_of(std::int64_t user_id);
  // Ratings others gave the user since `since` (Unix ms).
  cv::result<ReceivedRatings> ratings_of(std::int64_t user_id, std::int64_t since);
  // When the user's newest live session started from another address than the one before it.
  cv::result<std::optional<std::int64_t>> address_changed_at(std::int64_t user_id, std::int64_t now);

 private:
  Database& db_;
};

}  // namespace cv::service::moderation
