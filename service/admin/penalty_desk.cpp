/*
 * Holds the SQL that reads and changes penalties and appeals on a connection the caller supplies.
 * The state readers exist so that a caller can judge a row first; the writers `lift`, `move_end`
 * and `close_appeal` update by id without testing the present state. Several of these calls make
 * up one decision, so the caller must run them in one transaction.
 */
#include "service/admin/penalty_desk.hpp"

#include <tuple>

#include "service/admin/moderation_records.hpp"
#include "service/core/sessions.hpp"

namespace cv::service::admin {

cv::result<nlohmann::json> penalty_page(Connection& conn, bool active, std::int64_t now, int page, int page_size) {
  // The first bind switches the filter off when it is 0, so one statement serves both listings.
  // The page and the total share this text and must be given the same two binds in the same order.
  constexpr std::string_view where = "WHERE (? = 0 OR (" CV_PENALTY_IN_FORCE ")) ";
  // Pages count from 1: page 3 of 16 skips 32 rows. A page below 1 would give a negative offset.
  auto items = records(conn,
                       std::string(CV_PENALTY_RECORD_SELECT) + std::string(where) +
                           "ORDER BY p.created_at DESC, p.id DESC LIMIT ? OFFSET ?",
                       penalty_fields, active, now, page_size, (page - 1) * page_size);
  auto total = count_of(conn, "SELECT count(*) FROM penalties p " + std::string(where), active, now);
  if (!items) return cv::fail(items.error());
  if (!total) return cv::fail(total.error());
  return nlohmann::json{{"items", std::move(*items)}, {"total", *total}};
}

cv::result<nlohmann::json> appeal_list(Connection& conn, const std::string& status) {
  // The status is bound twice, once for the test that disables the filter and once for the
  // comparison.
  return records(conn, CV_APPEAL_RECORD_SELECT "WHERE (? = '' OR a.status = ?) ORDER BY a.created_at DESC, a.id DESC",
                 appeal_fields, status, status);
}

// Makes several writes and stops at the first error without undoing the earlier ones; that is left
// to the caller's transaction.
cv::result<std::int64_t> impose(Connection& conn, std::int64_t user_id, const PenaltyTerms& terms,
                                const std::vector<std::int64_t>& report_ids, std::int64_t staff_id, std::int64_t now) {
  auto added = conn.exec("INSERT INTO penalties (user_id, action, reason, created_at, ends_at) VALUES (?, ?, ?, ?, ?)",
                         user_id, terms.action, terms.reason, now, penalty_end(now, terms.days));
  if (!added) return cv::fail(added.error());
  // Read right after the insert, before another statement on this connection can change it.
  const std::int64_t id = conn.last_insert_id();
  if (terms.action == "account_ban") {
    if (auto ended = Sessions::end_all(conn, user_id); !ended) return cv::fail(ended.error());
  }
  // The conditions on target and status mean that a report about someone else, or one already
  // decided, matches no row and is passed over without an error.
  for (std::int64_t report : report_ids) {
    auto closed = conn.exec(
        "UPDATE reports SET status = 'actioned', decided_at = ?, decided_by = ? "
        "WHERE id = ? AND target_id = ? AND status = 'pending'",
        now, staff_id, report, user_id);
    if (!closed) return cv::fail(closed.error());
  }
  return id;
}

// Three answers are possible: a failure, an empty optional when no such penalty exists, or its
// state.
cv::result<std::optional<PenaltyState>> penalty_state(Connection& conn, std::int64_t penalty_id) {
  auto row = conn.row<std::tuple<std::int64_t, std::optional<std::int64_t>, bool>>(
      "SELECT user_id, ends_at, revoked_at IS NOT NULL FROM penalties WHERE id = ?", penalty_id);
  if (!row) return cv::fail(row.error());
  if (!*row) return std::optional<PenaltyState>{};
  auto [user, ends_at, lifted] = **row;
  return std::optional<PenaltyState>{PenaltyState{user, ends_at, lifted}};
}

// Overwrites an earlier lifting time if there is one, so callers test `lifted` first.
cv::status lift(Connection& conn, std::int64_t penalty_id, std::int64_t now) {
  return conn.exec("UPDATE penalties SET revoked_at = ? WHERE id = ?", now, penalty_id);
}

cv::status move_end(Connection& conn, std::int64_t penalty_id, std::int64_t ends_at) {
  return conn.exec("UPDATE penalties SET ends_at = ? WHERE id = ?", ends_at, penalty_id);
}

cv::result<std::optional<AppealState>> appeal_state(Connection& conn, std::int64_t appeal_id) {
  auto row =
      conn.row<std::tuple<std::int64_t, std::string>>("SELECT penalty_id, status FROM appeals WHERE id = ?", appeal_id);
  if (!row) return cv::fail(row.error());
  if (!*row) return std::optional<AppealState>{};
  auto [penalty, status] = std::move(**row);
  return std::optional<AppealState>{AppealState{penalty, std::move(status)}};
}

// Storing a status other than pending is what makes `decide_appeal` refuse a second decision.
cv::status close_appeal(Connection& conn, std::int64_t appeal_id, const std::string& status, std::int64_t now) {
  return conn.exec("UPDATE appeals SET status = ?, reviewed_at = ? WHERE id = ?", status, now, appeal_id);
}

}  // namespace cv::service::admin
