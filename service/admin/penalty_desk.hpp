#pragma once
// Penalties and appeals as staff change them: SQL only, on the caller's connection, so each
// change commits with its record of the decision.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "service/admin/penalty_terms.hpp"
#include "service/core/connection.hpp"

namespace cv::service::admin {

struct PenaltyState {
  std::int64_t user_id;
  std::optional<std::int64_t> ends_at;
  bool lifted;
};

struct AppealState {
  std::int64_t penalty_id;
  std::string status;
};

// {items, total}: penalties, the newest first; only those in force at `now` when `active`.
cv::result<nlohmann::json> penalty_page(Connection& conn, bool active, std::int64_t now, int page, int page_size);
// Appeals, the newest first; of one status unless it is empty.
cv::result<nlohmann::json> appeal_list(Connection& conn, const std::string& status);

// Imposes the penalty at `now`; an account ban also ends every session of the user, and the
// reports named (the user's, still pending) are closed as actioned by `staff_id`. Answers its id.
cv::result<std::int64_t> impose(Connection& conn, std::int64_t user_id, const PenaltyTerms& terms,
                                const std::vector<std::int64_t>& report_ids, std::int64_t staff_id, std::int64_t now);

cv::result<std::optional<PenaltyState>> penalty_state(Connection& conn, std::int64_t penalty_id);
cv::status lift(Connection& conn, std::int64_t penalty_id, std::int64_t now);
cv::status move_end(Connection& conn, std::int64_t penalty_id, std::int64_t ends_at);

cv::result<std::optional<AppealState>> appeal_state(Connection& conn, std::int64_t appeal_id);
cv::status close_appeal(Connection& conn, std::int64_t appeal_id, const std::string& status, std::int64_t now);

}  // namespace cv::service::admin
