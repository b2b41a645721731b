/*
 * Builds the console's overview as one JSON object from separate read-only queries on the caller's
 * connection. Time is cut into UTC days by dividing Unix milliseconds by `day_ms`, and the series
 * and the top list start from the same first day. The pending figures and to-do lists ignore the
 * chosen range and show the present state. If one part fails, the whole overview fails.
 */
#include "service/admin/overview_desk.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>

#include "service/admin/moderation_records.hpp"
#include "service/admin/penalty_terms.hpp"
#include "service/core/clock.hpp"

namespace cv::service::admin {
namespace {

using nlohmann::json;

constexpr int todo_entries = 5;
constexpr int top_targets = 10;

// A users row keeps its registration as ISO text; the others keep Unix ms.
constexpr std::string_view user_created_ms = "CAST(round((julianday(created_at) - 2440587.5) * 86400000) AS INTEGER)";

// [{day, n}] for every day from `first_day`, counting the rows of `table` by `created` (Unix ms).
cv::result<json> daily_series(Connection& conn, std::string_view table, std::string_view created,
                              std::int64_t first_day, int days) {
  // Integer division gives the day number: 172800001 / 86400000 is 2, which is 1970-01-03. The
  // table and column texts are joined into the SQL because names cannot be bound, so they must be
  // constants of this code, as they are in `overview_of`.
  auto counted = conn.rows<std::tuple<std::int64_t, std::int64_t>>(
      "SELECT (" + std::string(created) + ") / ? AS day, count(*) FROM " + std::string(table) + " WHERE (" +
          std::string(created) + ") >= ? GROUP BY day",
      day_ms, first_day * day_ms);
  if (!counted) return cv::fail(counted.error());
  std::map<std::int64_t, std::int64_t> by_day;
  for (const auto& [day, n] : *counted) by_day[day] = n;
  json series = json::array();
  for (std::int64_t day = first_day; day < first_day + days; ++day) {
    // GROUP BY gives no row for a day without entries; `by_day[day]` then inserts and returns 0,
    // so the series has no gaps. The first ten characters of the ISO text are the date.
    series.push_back({{"day", iso_utc_millis(day * day_ms).substr(0, 10)}, {"n", by_day[day]}});
  }
  return series;
}

cv::result<json> kpis_of(Connection& conn, std::int64_t now) {
  constexpr std::array<Field, 4> fields = {{{"pendingReports", Column::number},
                                            {"activePenalties", Column::number},
                                            {"pendingAppeals", Column::number},
                                            {"totalUsers", Column::number}}};
  // The single bind, `now`, belongs to the in-force condition; the other three counts take none.
  auto found = records(conn,
                       "SELECT (SELECT count(*) FROM reports WHERE status = 'pending'), "
                       "(SELECT count(*) FROM penalties p WHERE " CV_PENALTY_IN_FORCE
                       "), "
                       "(SELECT count(*) FROM appeals WHERE status = 'pending'), (SELECT count(*) FROM users)",
                       fields, now);
  if (!found) return cv::fail(found.error());
  // A SELECT of scalar subqueries without a FROM gives exactly one row even when the tables are
  // empty, so index 0 exists.
  return (*found)[0];
}

cv::result<json> todo_of(Connection& conn) {
  constexpr std::array<Field, 5> report_fields = {{{"id", Column::id},
                                                   {"category", Column::text},
                                                   {"target_name", Column::text},
                                                   {"endorsement_count", Column::number},
                                                   {"created_at", Column::time}}};
  constexpr std::array<Field, 4> appeal_fields = {
      {{"id", Column::id}, {"action", Column::text}, {"user_name", Column::text}, {"created_at", Column::time}}};
  // The endorsement count covers other pending reports against the same target by other reporters.
  // If A reported someone twice and B once, each of A's reports shows 1 and B's shows 2.
  auto reports = records(conn,
                         "SELECT r.id, r.category, t.username, (SELECT count(*) FROM reports o WHERE "
                         "o.target_id = r.target_id AND o.id <> r.id AND o.reporter_id <> r.reporter_id AND "
                         "o.status = 'pending'), r.created_at FROM reports r JOIN users t ON t.id = r.target_id "
                         "WHERE r.status = 'pending' ORDER BY r.created_at DESC, r.id DESC LIMIT ?",
                         report_fields, todo_entries);
  // Same limit and same order as the reports: the newest first, with the id settling equal times.
  auto appeals = records(conn,
                         "SELECT a.id, p.action, u.username, a.created_at FROM appeals a JOIN penalties p ON "
                         "p.id = a.penalty_id JOIN users u ON u.id = a.user_id WHERE a.status = 'pending' "
                         "ORDER BY a.created_at DESC, a.id DESC LIMIT ?",
                         appeal_fields, todo_entries);
  if (!reports) return cv::fail(reports.error());
  if (!appeals) return cv::fail(appeals.error());
  return json{{"reports", std::move(*reports)}, {"appeals", std::move(*appeals)}};
}

cv::result<json> top_targets_of(Connection& conn, std::int64_t since) {
  constexpr std::array<Field, 3> fields = {
      {{"target_id", Column::id}, {"username", Column::text}, {"n", Column::number}}};
  // Counts every penalty imposed since `since`, lifted and expired ones included. Equal counts are
  // ordered by user id, which keeps the ranking stable between calls.
  return records(conn,
                 "SELECT p.user_id, u.username, count(*) AS n FROM penalties p JOIN users u ON u.id = p.user_id "
                 "WHERE p.created_at >= ? GROUP BY p.user_id ORDER BY n DESC, p.user_id LIMIT ?",
                 fields, since, top_targets);
}

}  // namespace

cv::result<json> overview_of(Connection& conn, int days, std::int64_t now) {
  // The +1 makes today one of the days. If now falls on day 20000 and `days` is 7, the range
  // starts at 19994 and ends at 20000.
  const std::int64_t first_day = now / day_ms - days + 1;
  auto kpis = kpis_of(conn, now);
  auto reports = daily_series(conn, "reports", "created_at", first_day, days);
  auto penalties = daily_series(conn, "penalties", "created_at", first_day, days);
  // Registration is ISO text, so it goes through the conversion expression. Its cast to INTEGER
  // matters: with a real number the division would keep fractions and the grouping would split a
  // day into many.
  auto users = daily_series(conn, "users", user_created_ms, first_day, days);
  auto rooms = daily_series(conn, "rooms", "created_at", first_day, days);
  auto todo = todo_of(conn);
  auto top = top_targets_of(conn, first_day * day_ms);
  // Pointers let one loop check all the parts without copying them; the first failure in this
  // order is the one returned. Only after it may the results be dereferenced and moved.
  for (const auto* part : {&kpis, &reports, &penalties, &users, &rooms, &todo, &top}) {
    if (!*part) return cv::fail(part->error());
  }
  return json{{"days", days},
              {"kpis", std::move(*kpis)},
              {"series",
               {{"reports", std::move(*reports)},
                {"penalties", std::move(*penalties)},
                {"users", std::move(*users)},
                {"rooms", std::move(*rooms)}}},
              {"todo", std::move(*todo)},
              {"topTargets", std::move(*top)}};
}

cv::result<int> days_on_record(Connection& conn, std::int64_t now) {
  auto first = conn.value<std::int64_t>("SELECT min(" + std::string(user_created_ms) + ") FROM users");
  if (!first) return cv::fail(first.error());
  // With no users `min` is NULL and the value is empty; using `now` then makes the answer 1 day.
  const std::int64_t since = first->value_or(now);
  // Both times are cut to days before subtracting, so a registration at 23:59 yesterday counts as
  // 2 days at 00:01 today. The lower limit covers a registration time later than `now`.
  return static_cast<int>(std::clamp<std::int64_t>(now / day_ms - since / day_ms + 1, 1, max_overview_days));
}

}  // namespace cv::service::admin
