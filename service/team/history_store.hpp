#pragma once
// The record of settled rounds in SQLite: SQL only. A round is written in the transaction that
// settles it; a user's picks change as load, change in memory, write back; stocking marks the
// picks and adds their items to the user's inventory in one transaction.
#include <cstdint>
#include <functional>
#include <vector>

#include "service/core/database.hpp"
#include "service/core/reply.hpp"
#include "service/team/history_model.hpp"
#include "service/team/room_model.hpp"

namespace cv::service::team {

// Writes the round the room just settled, with the drop of every member who opened a relic.
// Runs inside the caller's transaction.
cv::status record_round(Connection& conn, const RoomSnapshot& settled);

// What a change of picks came to: refused, or the record as it is now.
struct HistoryDecision {
  Verdict refusal;
  RoomRecord after;
};

// What stocking came to: refused (by the inventory's rules; nothing was written), or how many
// picks it stocked.
struct StockOutcome {
  Verdict refusal;
  int count = 0;
};

class HistoryStore {
 public:
  using Change = std::function<Verdict(RoomRecord&)>;

  explicit HistoryStore(Database& db) : db_(db) {}

  // The user's record of the room: empty when the user took part in none of its rounds.
  cv::result<RoomRecord> load(std::int64_t room_id, std::int64_t user_id);
  // The user's records of every room played in.
  cv::result<std::vector<RoomRecord>> all(std::int64_t user_id);
  cv::result<HistoryDecision> update(std::int64_t room_id, std::int64_t user_id, std::int64_t now,
                                     const Change& change);
  cv::result<StockOutcome> stock(std::int64_t room_id, std::int64_t user_id, std::int64_t now);

 private:
  Database& db_;
};

}  // namespace cv::service::team
