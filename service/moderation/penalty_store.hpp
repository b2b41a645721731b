#pragma once
// Penalties and appeals: SQL only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "service/moderation/appeal_rules.hpp"

namespace cv::service::moderation {

struct Penalty {
  std::int64_t id;
  std::string action;
  std::string reason;
  std::optional<std::int64_t> ends_at;  // Unix ms; none: for good
};

struct AppealState {
  std::int64_t penalty_id;
  std::string status;
};

struct NewAppeal {
  std::int64_t user_id;
  std::int64_t penalty_id;
  std::string reason;
  std::int64_t now;  // Unix ms
};

class PenaltyStore {
 public:
  explicit PenaltyStore(Database& db) : db_(db) {}

  // The user's penalties in force at `now`, the newest first.
  cv::result<std::vector<Penalty>> in_force(std::int64_t user_id, std::int64_t now);
  cv::result<std::vector<AppealState>> appeals_of(std::int64_t user_id);
  // Files the appeal when the rules allow it, deciding on facts read in the same transaction;
  // answers the rules' refusal otherwise.
  cv::result<Verdict> appeal(const NewAppeal& appeal);

 private:
  Database& db_;
};

}  // namespace cv::service::moderation
