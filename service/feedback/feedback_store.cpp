/*
 * Reads the whole feedback list and sets the mark on a single item, each with one SQL statement.
 * The list joins users twice, once for the sender and once for the handler; both are left joins,
 * so an item without either is still listed.
 */
#include "service/feedback/feedback_store.hpp"

namespace cv::service::feedback {

cv::result<std::vector<FeedbackItem>> all_feedback(Connection& conn) {
  return conn.mapped(
      "SELECT f.id, f.kind, f.status, f.content, f.image, coalesce(u.username, ''), f.created_at, h.username,"
      " f.handled_at FROM feedback f LEFT JOIN users u ON u.id = f.user_id LEFT JOIN users h ON h.id = f.handled_by"
      " ORDER BY f.created_at DESC, f.id DESC",
      [](const Statement& row) {
        // The numbers follow the order of the SELECT, so a column added in its middle shifts those
        // after it. A missing sender reads as empty text, a missing handler as no value.
        return FeedbackItem{row.column<std::int64_t>(0),
                            row.text(1),
                            row.text(2),
                            row.text(3),
                            row.column<std::optional<std::string>>(4),
                            row.text(5),
                            row.column<std::int64_t>(6),
                            row.column<std::optional<std::string>>(7),
                            row.column<std::optional<std::int64_t>>(8)};
      });
}

cv::result<bool> mark_feedback(Connection& conn, std::int64_t id, std::string_view status, std::int64_t handler,
                               std::int64_t now) {
  // An item set back to "new" gets null for both handler columns.
  const bool reopened = status == "new";
  auto marked =
      conn.exec("UPDATE feedback SET status = ?, handled_by = ?, handled_at = ? WHERE id = ?", status,
                reopened ? std::nullopt : std::optional(handler), reopened ? std::nullopt : std::optional(now), id);
  if (!marked) return cv::fail(marked.error());
  // The UPDATE counts rows it matched, so setting the status an item already has still answers
  // true.
  return conn.changes() > 0;
}

}  // namespace cv::service::feedback
