/*
 * Builds subject names and writes a decision under the caller's user id.
 */
#include "service/admin/content_state.hpp"

#include "service/admin/audit_store.hpp"

namespace cv::service::admin {

std::string subject_of(std::string_view kind, std::int64_t id) {
  return std::string(kind) + ":" + std::to_string(id);
}

cv::status record_caller_decision(Connection& conn, const Call& call, const Decided& decided, std::int64_t now) {
  // The replace handler turns invalid UTF-8 into U+FFFD; by default dump would throw inside the
  // transaction.
  return record_decision(conn, call.user().user_id, decided.action, decided.subject,
                         decided.detail.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), now);
}

}  // namespace cv::service::admin
