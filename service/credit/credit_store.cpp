/*
 * Keeps no separate score: the `after` of a user's newest ledger row is the score, so reading it
 * takes one row and no summing. add_change builds on score_of and appends a row. Its read and its
 * insert are two statements, so they hold together only within the caller's transaction.
 */
#include "service/credit/credit_store.hpp"

#include <algorithm>
#include <tuple>

namespace cv::service::credit {

std::string_view badge_of(std::int64_t score) {
  if (score >= 80) return "good";
  if (score >= 60) return "fair";
  return "poor";
}

cv::result<std::int64_t> score_of(Connection& conn, std::int64_t user_id) {
  auto after =
      conn.value<std::int64_t>("SELECT after FROM credit_ledger WHERE user_id = ? ORDER BY id DESC LIMIT 1", user_id);
  if (!after) return cv::fail(after.error());
  // Two layers: a failed query has returned above, while a query that found no row gives the full
  // score.
  return after->value_or(kFullScore);
}

cv::result<std::vector<LedgerEntry>> ledger_of(Connection& conn, std::int64_t user_id, std::int64_t limit) {
  auto rows = conn.rows<std::tuple<std::int64_t, std::string, std::int64_t, std::int64_t>>(
      "SELECT delta, reason, after, created_at FROM credit_ledger WHERE user_id = ? ORDER BY id DESC LIMIT ?", user_id,
      limit);
  if (!rows) return cv::fail(rows.error());
  std::vector<LedgerEntry> out;
  out.reserve(rows->size());
  for (auto& [delta, reason, after, at] : *rows) out.push_back({delta, std::move(reason), after, at});
  return out;
}

cv::result<std::int64_t> add_change(Connection& conn, std::int64_t user_id, std::int64_t delta, std::string_view reason,
                                    std::int64_t now) {
  auto before = score_of(conn, user_id);
  if (!before) return cv::fail(before.error());
  // At 95 a change of +10 comes to 100 and is recorded as +5; at 100 it is recorded as 0, still
  // with a row.
  const std::int64_t after = std::clamp<std::int64_t>(*before + delta, 0, kFullScore);
  if (auto added =
          conn.exec("INSERT INTO credit_ledger (user_id, delta, reason, after, created_at) VALUES (?, ?, ?, ?, ?)",
                    user_id, after - *before, reason, after, now);
      !added)
    return cv::fail(added.error());
  return after;
}

}  // namespace cv::service::credit
