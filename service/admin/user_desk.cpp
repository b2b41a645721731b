/*
 * Reads users and everything tied to them out of SQL and shapes the rows as JSON. Most queries go
 * through `records`, which is given a `Field` array beside the SELECT to name and type its
 * columns. `user_page` and `user_profile` share one row query and `with_title`; the profile then
 * adds its sections one after another through `gather`, which stops reading at the first failure.
 * Times are compared as milliseconds, with `now` passed in by the caller.
 */
#include "service/admin/user_desk.hpp"

#include <array>

#include "service/admin/moderation_records.hpp"
#include "service/core/clock.hpp"
#include "service/credit/credit_store.hpp"

namespace cv::service::admin {
namespace {

using nlohmann::json;

// 2,592,000,000 ms, which is more than a 32-bit integer holds, so the `LL` on the first factor
// keeps the whole product in 64 bits.
constexpr std::int64_t thirty_days_ms = 30LL * 24 * 60 * 60 * 1000;
constexpr int ledger_entries = 200;
// Cap on each profile list that takes a limit; rows beyond it are dropped without a sign in the
// answer.
constexpr int listed_rows = 200;

// Matched by position with the columns of `CV_USER_ROW_SELECT`, so both must change together.
// `u.id` is selected twice there because it is answered twice, as `id` and as the number `uid`.
constexpr std::array<Field, 11> user_fields = {{{"id", Column::id},
                                                {"uid", Column::number},
                                                {"username", Column::text},
                                                {"email", Column::text},
                                                {"role", Column::text},
                                                {"created_at", Column::text},
                                                {"disabled_at", Column::time},
                                                {"creditScore", Column::number},
                                                {"title_name", Column::text},
                                                {"title_color", Column::text},
                                                {"title_key", Column::id}}};

// A user row with its worn title; disabled while an account ban is in force (the bind).
#define CV_USER_ROW_SELECT \
  "SELECT u.id, u.id, u.username, u.email, u.role, u.created_at, "                                                \
  "(SELECT max(p.created_at) FROM penalties p WHERE p.user_id = u.id AND p.action = 'account_ban' AND " \
  CV_PENALTY_IN_FORCE "), " CV_CREDIT_SCORE_OF("u.id") ", t.display_name, t.color, t.id FROM users u "             \
  "LEFT JOIN user_titles ut ON ut.user_id = u.id AND ut.equipped = 1 LEFT JOIN titles t ON t.id = ut.title_id "

// The title's three columns folded into {displayName, color, key}, or null.
json with_title(json row) {
  // The titles are LEFT JOINed, so a user who wears none has null in these columns and gets a null
  // title.
  json title = row["title_name"].is_null()
                   ? json(nullptr)
                   : json{{"displayName", row["title_name"]}, {"color", row["title_color"]}, {"key", row["title_key"]}};
  // Erased only after `title` has been built from them, so the flat columns do not appear beside
  // the folded object.
  for (const char* key : {"title_name", "title_color", "title_key"}) row.erase(key);
  row["title"] = std::move(title);
  return row;
}

// Reads `what` into `into[key]`, keeping the first failure.
template <class Read>
void gather(json& into, const char* key, std::optional<std::string>& failure, Read read) {
  // Once one read has failed the later ones are not run at all, so their queries are skipped and
  // the first error is the one reported.
  if (failure) return;
  auto value = read();
  if (!value) {
    failure = value.error();
    return;
  }
  into[key] = std::move(*value);
}

// The score is read on its own and not summed from the ledger entries listed here, which are asked
// for with a limit of 200. If both reads fail, the score's error is returned.
cv::result<json> credit_of(Connection& conn, std::int64_t user_id) {
  auto score = credit::score_of(conn, user_id);
  auto ledger = credit::ledger_of(conn, user_id, ledger_entries);
  if (!score) return cv::fail(score.error());
  if (!ledger) return cv::fail(ledger.error());
  json entries = json::array();
  for (const auto& entry : *ledger) {
    entries.push_back(
        {{"delta", entry.delta}, {"reason", entry.reason}, {"created_at", iso_utc_millis(entry.created_at)}});
  }
  return json{{"score", *score}, {"ledger", std::move(entries)}};
}

// Scores of 1, 1, -1 and 0 give plus 2 and minus 1; a zero counts on neither side. A rating made
// exactly at `since` is left out.
cv::result<json> ratings_of(Connection& conn, std::int64_t user_id, std::int64_t since) {
  constexpr std::array<Field, 2> fields = {{{"plus", Column::number}, {"minus", Column::number}}};
  auto found = records(conn,
                       "SELECT count(*) FILTER (WHERE score > 0), count(*) FILTER (WHERE score < 0) FROM room_ratings "
                       "WHERE rated_id = ? AND created_at > ?",
                       fields, user_id, since);
  if (!found) return cv::fail(found.error());
  // An aggregate without GROUP BY yields one row even when nothing matches, so the first element
  // exists and its counts are then 0.
  return (*found)[0];
}

// Three recent reports by two people give `filed30d` 3 and `supporters30d` 2. `pending` has no
// time limit, while `actioned30d` goes by the date of filing: a report filed 40 days ago and
// actioned yesterday is not in it.
cv::result<json> report_stats_of(Connection& conn, std::int64_t user_id, std::int64_t since) {
  constexpr std::array<Field, 4> fields = {{{"filed30d", Column::number},
                                            {"supporters30d", Column::number},
                                            {"pending", Column::number},
                                            {"actioned30d", Column::number}}};
  auto found = records(conn,
                       "SELECT count(*) FILTER (WHERE created_at > ?1), count(DISTINCT reporter_id) FILTER "
                       "(WHERE created_at > ?1), count(*) FILTER (WHERE status = 'pending'), count(*) FILTER "
                       "(WHERE status = 'actioned' AND created_at > ?1) FROM reports WHERE target_id = ?2",
                       fields, since, user_id);
  if (!found) return cv::fail(found.error());
  return (*found)[0];
}

// Reports against the user (`column` target_id) or filed by them (reporter_id).
cv::result<json> reports_of(Connection& conn, std::int64_t user_id, std::string_view column) {
  constexpr std::array<Field, 9> fields = {{{"id", Column::id},
                                            {"category", Column::text},
                                            {"status", Column::text},
                                            {"reporter_id", Column::id},
                                            {"reporter_name", Column::text},
                                            {"target_id", Column::id},
                                            {"target_name", Column::text},
                                            {"created_at", Column::time},
                                            {"decided_at", Column::time}}};
  // A column name cannot be bound as a parameter, so `column` is spliced into the SQL and must
  // stay one of the two literals `user_profile` passes, never request data. Both joins to `users`
  // are inner, so a report shows only if its reporter and its target still have a row. The id
  // settles the order of reports made at the same time.
  return records(conn,
                 "SELECT r.id, r.category, r.status, r.reporter_id, rp.username, r.target_id, t.username, "
                 "r.created_at, r.decided_at FROM reports r JOIN users rp ON rp.id = r.reporter_id "
                 "JOIN users t ON t.id = r.target_id WHERE r." +
                     std::string(column) + " = ? ORDER BY r.created_at DESC, r.id DESC LIMIT ?",
                 fields, user_id, listed_rows);
}

// Users the user blocked (`mine`), or who blocked the user.
cv::result<json> blocks_of(Connection& conn, std::int64_t user_id, bool mine) {
  constexpr std::array<Field, 3> fields = {
      {{"id", Column::id}, {"username", Column::text}, {"created_at", Column::time}}};
  // A `user_blocks` row runs from the blocker (`user_id`) to the blocked (`target_id`). `self` is
  // the side held to this user and `other` the side whose account is listed, so flipping `mine`
  // swaps the two.
  const std::string other = mine ? "target_id" : "user_id";
  const std::string self = mine ? "user_id" : "target_id";
  return records(conn,
                 "SELECT u.id, u.username, b.created_at FROM user_blocks b JOIN users u ON u.id = b." + other +
                     " WHERE b." + self + " = ? ORDER BY b.created_at DESC LIMIT ?",
                 fields, user_id, listed_rows);
}

// Rooms the user hosted, sits in, or played a settled round in.
cv::result<json> rooms_of(Connection& conn, std::int64_t user_id) {
  constexpr std::array<Field, 6> fields = {{{"id", Column::id},
                                            {"code", Column::text},
                                            {"name", Column::text},
                                            {"is_host", Column::flag},
                                            {"closed_at", Column::time},
                                            {"created_at", Column::time}}};
  // The three ways into a room are tests on the room's row and not joins, so a room the user both
  // hosted and played in is listed once. `is_host` is the result of the comparison with ?1.
  return records(conn,
                 "SELECT r.id, r.code, r.name, r.host_user_id = ?1, r.closed_at, r.created_at FROM rooms r "
                 "WHERE r.host_user_id = ?1 OR r.id IN (SELECT room_id FROM room_members WHERE user_id = ?1) "
                 "OR r.id IN (SELECT rr.room_id FROM round_drops d JOIN room_rounds rr ON rr.id = d.round_id "
                 "WHERE d.user_id = ?1) ORDER BY r.created_at DESC, r.id DESC LIMIT ?2",
                 fields, user_id, listed_rows);
}

// One row per drop, not per round: a round that gave the user two drops appears twice, with the
// same number and finish time.
cv::result<json> history_of(Connection& conn, std::int64_t user_id) {
  constexpr std::array<Field, 6> fields = {{{"room_code", Column::text},
                                            {"room_name", Column::text},
                                            {"round_number", Column::number},
                                            {"drop_name", Column::text},
                                            {"tier", Column::text},
                                            {"round_finished_at", Column::time}}};
  return records(conn,
                 "SELECT r.code, r.name, rr.round_number, d.drop_name, d.tier, rr.finished_at FROM round_drops d "
                 "JOIN room_rounds rr ON rr.id = d.round_id JOIN rooms r ON r.id = rr.room_id WHERE d.user_id = ? "
                 "ORDER BY rr.finished_at DESC LIMIT ?",
                 fields, user_id, listed_rows);
}

// Other accounts whose sessions came from an address the user's sessions came from.
cv::result<json> shared_address_accounts(Connection& conn, std::int64_t user_id) {
  constexpr std::array<Field, 4> fields = {
      {{"id", Column::id}, {"username", Column::text}, {"email", Column::text}, {"created_at", Column::text}}};
  // Joins `sessions` to itself on the address: `s` is the user's session and `o` any session from
  // the same place. Empty addresses are excluded, or all accounts with an unrecorded address would
  // match each other. The user's own sessions match themselves, hence the test on `u.id`, and IN
  // lists an account once however many sessions it shares.
  return records(conn,
                 "SELECT u.id, u.username, u.email, u.created_at FROM users u WHERE u.id <> ?1 AND u.id IN "
                 "(SELECT o.user_id FROM sessions s JOIN sessions o ON o.address = s.address "
                 "WHERE s.user_id = ?1 AND s.address <> '') ORDER BY u.id LIMIT ?2",
                 fields, user_id, listed_rows);
}

}  // namespace

cv::result<json> user_page(Connection& conn, const std::string& keyword, int page, int page_size, std::int64_t now) {
  // Takes the keyword three times: for the empty test, the name and the email. `instr` looks for
  // plain text, so % and _ in a keyword have no special meaning as they would with LIKE.
  constexpr std::string_view where =
      "WHERE (? = '' OR instr(lower(u.username), lower(?)) > 0 OR instr(lower(u.email), lower(?)) > 0) ";
  // `now` is bound first because the penalty test inside the row query comes before the WHERE.
  // Pages count from 1: page 3 of 9 rows skips 18.
  auto rows = records(conn, CV_USER_ROW_SELECT + std::string(where) + "ORDER BY u.id DESC LIMIT ? OFFSET ?",
                      user_fields, now, keyword, keyword, keyword, page_size, (page - 1) * page_size);
  if (!rows) return cv::fail(rows.error());
  // Uses the same condition without the limit, so the total covers all pages, and a page past the
  // end has no items but still the right total. There is no penalty test in this query and so no
  // `now` to bind.
  auto total = count_of(conn, "SELECT count(*) FROM users u " + std::string(where), keyword, keyword, keyword);
  if (!total) return cv::fail(total.error());
  json items = json::array();
  for (auto& row : *rows) items.push_back(with_title(std::move(row)));
  return json{{"items", std::move(items)}, {"total", *total}};
}

cv::result<std::optional<json>> user_profile(Connection& conn, std::int64_t user_id, std::int64_t now) {
  auto rows = records(conn, CV_USER_ROW_SELECT "WHERE u.id = ?", user_fields, now, user_id);
  if (!rows) return cv::fail(rows.error());
  // An unknown user is a success holding nothing, which keeps it apart from a database error;
  // `on_user_profile` turns it into a 404.
  if (rows->empty()) return std::optional<json>{};
  json user = with_title(std::move((*rows)[0]));
  // The title moves up beside `user`, so it is copied out before being erased there. `creditScore`
  // goes too, since the `credit` section brings its own score.
  json profile = {{"title", user["title"]}};
  user.erase("title");
  user.erase("creditScore");
  profile["user"] = std::move(user);
  const std::int64_t since = now - thirty_days_ms;
  std::optional<std::string> failure;
  // `gather` calls each lambda at once, so capturing by reference is fine here.
  gather(profile, "credit", failure, [&] { return credit_of(conn, user_id); });
  // Penalties and appeals are read without a row limit, unlike the other lists of the profile.
  gather(profile, "penalties", failure, [&] {
    return records(conn, CV_PENALTY_RECORD_SELECT "WHERE p.user_id = ? ORDER BY p.created_at DESC, p.id DESC",
                   penalty_fields, user_id);
  });
  gather(profile, "appeals", failure, [&] {
    return records(conn, CV_APPEAL_RECORD_SELECT "WHERE a.user_id = ? ORDER BY a.created_at DESC, a.id DESC",
                   appeal_fields, user_id);
  });
  gather(profile, "ratings", failure, [&] { return ratings_of(conn, user_id, since); });
  gather(profile, "reportStats", failure, [&] { return report_stats_of(conn, user_id, since); });
  gather(profile, "reportsAgainst", failure, [&] { return reports_of(conn, user_id, "target_id"); });
  gather(profile, "reportsFiled", failure, [&] { return reports_of(conn, user_id, "reporter_id"); });
  gather(profile, "blocksAsBlocker", failure, [&] { return blocks_of(conn, user_id, true); });
  gather(profile, "blocksAsBlocked", failure, [&] { return blocks_of(conn, user_id, false); });
  gather(profile, "rooms", failure, [&] { return rooms_of(conn, user_id); });
  gather(profile, "history", failure, [&] { return history_of(conn, user_id); });
  // The return type is spelled out because the two returns differ, one a failure and one a `json`
  // value.
  gather(profile, "alt", failure, [&]() -> cv::result<json> {
    auto shared = shared_address_accounts(conn, user_id);
    if (!shared) return cv::fail(shared.error());
    return json{{"shared", std::move(*shared)}};
  });
  // One failed section fails the whole profile; a partly filled one is not returned.
  if (failure) return cv::fail(*failure);
  return std::optional<json>{std::move(profile)};
}

// Holds nothing when no user has this id, which `change_role` relies on to tell an unknown user
// from a failed query.
cv::result<std::optional<std::string>> role_of(Connection& conn, std::int64_t user_id) {
  return conn.value<std::string>("SELECT role FROM users WHERE id = ?", user_id);
}

// Does not check the role or the user: an unknown id simply updates no row. `on_set_role` and
// `change_role` make those checks beforehand.
cv::status set_role(Connection& conn, std::int64_t user_id, const std::string& role) {
  return conn.exec("UPDATE users SET role = ? WHERE id = ?", role, user_id);
}

}  // namespace cv::service::admin
