#pragma once
// The report queue as staff read and decide it, over the reports players file: SQL only.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/core/connection.hpp"

namespace cv::service::admin {

struct ReportQuery {
  std::string status;    // empty: any
  std::string category;  // empty: any
  int page = 1;
  int page_size = 16;
};

struct ReportState {
  std::int64_t reporter_id;
  std::int64_t target_id;
  std::string status;
  std::optional<std::string> friendship_id;
  std::optional<std::int64_t> room_id;
};

// {items, total}: report records with their evidence and the target's figures of the 30 days
// before `now`, the newest first.
cv::result<nlohmann::json> report_page(Connection& conn, const ReportQuery& query, std::int64_t now);
cv::result<std::optional<ReportState>> report_state(Connection& conn, std::int64_t report_id);
// {targetId, dm, room}: the conversation of the reporter and the target, and the room's chat.
cv::result<nlohmann::json> report_thread(Connection& conn, const ReportState& report);
// Closes a pending report with `status`, noting who decided and when.
cv::status close_report(Connection& conn, std::int64_t report_id, std::string_view status, std::int64_t staff_id,
                        std::int64_t now);

}  // namespace cv::service::admin
