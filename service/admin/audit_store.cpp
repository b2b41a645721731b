/*
 * Inserts rows into staff_decisions and reads back those whose subject text matches exactly, both
 * on the connection handed in.
 */
#include "service/admin/audit_store.hpp"

#include <tuple>

namespace cv::service::admin {

cv::status record_decision(Connection& conn, std::int64_t actor_id, std::string_view action, std::string_view subject,
                           std::string_view detail, std::int64_t at_ms) {
  return conn.exec("INSERT INTO staff_decisions (actor_id, action, subject, detail, created_at) VALUES (?, ?, ?, ?, ?)",
                   actor_id, action, subject, detail, at_ms);
}

// Ordering by id keeps a fixed order even for decisions stamped with the same millisecond. A
// subject with no decisions gives an empty list, not an error.
cv::result<std::vector<Decision>> decisions_on(Connection& conn, std::string_view subject) {
  auto rows = conn.rows<std::tuple<std::int64_t, std::string, std::string, std::string, std::int64_t>>(
      "SELECT actor_id, action, subject, detail, created_at FROM staff_decisions WHERE subject = ? ORDER BY id",
      subject);
  if (!rows) return cv::fail(rows.error());
  std::vector<Decision> out;
  out.reserve(rows->size());
  for (auto& [actor, action, on, detail, at] : *rows)
    out.push_back({actor, std::move(action), std::move(on), std::move(detail), at});
  return out;
}

}  // namespace cv::service::admin
