/*
 * Reads the report queue from SQLite, shapes it into the JSON staff see, and closes reports.
 * report_page runs one query for a page of reports, then report_record runs further queries for
 * each row to attach evidence: the quoted message, the build and the room's rounds. report_state
 * fetches the facts a decision rests on, and its result is also what report_thread needs to load
 * the conversations. Nothing is cached; the functions work on the connection they are given and
 * pass database errors up.
 */
#include "service/admin/report_desk.hpp"

#include <array>

#include "service/admin/record_rows.hpp"

namespace cv::service::admin {
namespace {

using nlohmann::json;

constexpr std::int64_t thirty_days_ms = 30LL * 24 * 60 * 60 * 1000;
constexpr int thread_messages = 200;
constexpr int context_messages = 3;
constexpr int history_entries = 60;

// Matched by position with the SELECT in report_page: changing the order or number of entries in
// one means changing the other, or values appear under the wrong names.
constexpr std::array<Field, 19> report_fields = {{{"id", Column::id},
                                                  {"category", Column::text},
                                                  {"status", Column::text},
                                                  {"detail", Column::text},
                                                  {"target_id", Column::id},
                                                  {"target_name", Column::text},
                                                  {"target_email", Column::text},
                                                  {"reporter_id", Column::id},
                                                  {"reporter_name", Column::text},
                                                  {"created_at", Column::time},
                                                  {"decided_at", Column::time},
                                                  {"endorsement_count", Column::number},
                                                  {"filed30d", Column::number},
                                                  {"supporters30d", Column::number},
                                                  {"pending", Column::number},
                                                  {"friendship_id", Column::text},
                                                  {"chat_message_id", Column::number},
                                                  {"room_id", Column::number},
                                                  {"build_code", Column::text}}};

// An empty filter makes its first half true and matches any row; otherwise the column must equal
// the value. Each filter therefore needs its value bound twice: status, status, category,
// category. The page and its total share this text so that they cannot filter differently.
constexpr std::string_view report_where = "WHERE (? = '' OR r.status = ?) AND (? = '' OR r.category = ?) ";

// The quoted message among `from`'s messages (bound by `scope`), as {body, author, context: the
// few before it}; null when it is gone.
template <class... Scope>
cv::result<json> quoted_with_context(Connection& conn, const std::string& from, std::int64_t message,
                                     const Scope&... scope) {
  constexpr std::array<Field, 2> line = {{{"author", Column::text}, {"body", Column::text}}};
  // `from` must already contain a WHERE clause, since further conditions are added with AND. Its
  // scope values are bound before the message id because their placeholders come first.
  const std::string select = "SELECT u.username, m.body FROM " + from;
  auto quoted = records(conn, select + " AND m.id = ?", line, scope..., message);
  auto before =
      records(conn, select + " AND m.id < ? ORDER BY m.id DESC LIMIT ?", line, scope..., message, context_messages);
  if (!quoted) return cv::fail(quoted.error());
  if (!before) return cv::fail(before.error());
  if (quoted->empty()) return json(nullptr);
  json context = json::array();
  // The query takes the nearest earlier messages, so they arrive newest first, say 39, 38, 37 for
  // message 40. Walking backwards restores reading order: 37, 38, 39.
  for (auto it = before->rbegin(); it != before->rend(); ++it) context.push_back(*it);
  return json{{"body", (*quoted)[0]["body"]}, {"author", (*quoted)[0]["author"]}, {"context", std::move(context)}};
}

// A direct message is one of the reporter's conversation with the target; a room message one of
// the room's chat.
cv::result<json> chat_message_of(Connection& conn, const json& report) {
  const std::int64_t message = report["chat_message_id"].get<std::int64_t>();
  // A friendship id takes precedence: with both ids set, the message is looked up among the direct
  // messages.
  if (!report["friendship_id"].is_null()) {
    // record_of wrote the ids as text, so they are parsed back to integers for binding.
    const std::int64_t reporter = std::stoll(report["reporter_id"].get<std::string>());
    const std::int64_t target = std::stoll(report["target_id"].get<std::string>());
    // The pair is looked up by its lower and higher user id, whoever sent the message: reporter 12
    // and target 7 give low 7 and high 12. ?1 and ?2 are reused, and SQLite numbers the plain ?
    // after them from ?3, which fits the binding order of reporter, target, message.
    return quoted_with_context(conn,
                               "direct_messages m JOIN users u ON u.id = m.sender_id "
                               "WHERE m.user_low = min(?1, ?2) AND m.user_high = max(?1, ?2)",
                               message, reporter, target);
  }
  if (report["room_id"].is_null()) return json(nullptr);
  return quoted_with_context(conn, "room_messages m JOIN users u ON u.id = m.user_id WHERE m.room_id = ?", message,
                             report["room_id"].get<std::int64_t>());
}

cv::result<json> build_of(Connection& conn, const std::string& code) {
  constexpr std::array<Field, 4> fields = {
      {{"code", Column::text}, {"title", Column::text}, {"slotsSummary", Column::text}, {"description", Column::text}}};
  // Fields go by position, not by SQL name, so item_name is what the console receives as
  // slotsSummary.
  auto found = records(conn, "SELECT code, title, item_name, description FROM builds WHERE code = ?", fields, code);
  if (!found) return cv::fail(found.error());
  return found->empty() ? json(nullptr) : (*found)[0];
}

cv::result<json> history_of(Connection& conn, std::int64_t room_id) {
  constexpr std::array<Field, 8> fields = {{{"room_code", Column::text},
                                            {"round_number", Column::number},
                                            {"round_finished_at", Column::time},
                                            {"member_name", Column::text},
                                            {"user_id", Column::id},
                                            {"relic", Column::text},
                                            {"refinement", Column::text},
                                            {"drop_name", Column::text}}};
  // The limit counts drops, not rounds, so the oldest round returned may be cut part way. Newer
  // rounds come first, each in slot order.
  return records(conn,
                 "SELECT ro.code, rr.round_number, rr.finished_at, d.name, d.user_id, d.relic, d.refinement, "
                 "d.drop_name FROM room_rounds rr JOIN rooms ro ON ro.id = rr.room_id "
                 "JOIN round_drops d ON d.round_id = rr.id WHERE rr.room_id = ? "
                 "ORDER BY rr.round_number DESC, d.slot LIMIT ?",
                 fields, room_id, history_entries);
}

cv::result<json> evidence_of(Connection& conn, const json& report) {
  json evidence = json::object();
  if (!report["chat_message_id"].is_null()) {
    auto message = chat_message_of(conn, report);
    if (!message) return cv::fail(message.error());
    // Evidence that can't be found is left out rather than sent as null, so a member that is
    // present has something to show. The build and the history follow the same rule.
    if (!message->is_null()) evidence["chatMessage"] = std::move(*message);
  }
  if (!report["build_code"].is_null()) {
    auto build = build_of(conn, report["build_code"].get<std::string>());
    if (!build) return cv::fail(build.error());
    if (!build->is_null()) evidence["build"] = std::move(*build);
  }
  // This applies to a report with a room whether or not it quotes a message.
  if (!report["room_id"].is_null()) {
    auto history = history_of(conn, report["room_id"].get<std::int64_t>());
    if (!history) return cv::fail(history.error());
    if (!history->empty()) evidence["history"] = std::move(*history);
  }
  return evidence;
}

// The row as the console reads it: the target's figures gathered, the evidence built, the
// columns that only led to it dropped.
cv::result<json> report_record(Connection& conn, json row) {
  // Must run before the erasing below, because evidence_of reads the message, friendship, room and
  // build columns from the row.
  auto evidence = evidence_of(conn, row);
  if (!evidence) return cv::fail(evidence.error());
  row["targetStats"] = {
      {"filed30d", row["filed30d"]}, {"supporters30d", row["supporters30d"]}, {"pending", row["pending"]}};
  // The count covers pending reports against the same target by other reporters, so a single one
  // is enough to set the flag.
  row["multiReport"] = row["endorsement_count"].get<std::int64_t>() > 0;
  row["evidence"] = std::move(*evidence);
  for (const char* key :
       {"filed30d", "supporters30d", "pending", "friendship_id", "chat_message_id", "room_id", "build_code"}) {
    row.erase(key);
  }
  return row;
}

}  // namespace

cv::result<json> report_page(Connection& conn, const ReportQuery& query, std::int64_t now) {
  const std::int64_t since = now - thirty_days_ms;
  // Values are bound in the order of the ? in the text: both `since` values belong to subqueries
  // in the SELECT list and so precede the filters. endorsement_count leaves out this report and
  // others by the same reporter, while pending counts all of the target's pending reports, this
  // one included. Page 3 at 16 a page skips 32 rows, and the id settles ties in created_at so that
  // the order is the same from page to page.
  auto rows = records(
      conn,
      "SELECT r.id, r.category, r.status, r.detail, r.target_id, t.username, t.email, r.reporter_id, rp.username, "
      "r.created_at, r.decided_at, "
      "(SELECT count(*) FROM reports o WHERE o.target_id = r.target_id AND o.id <> r.id "
      "AND o.reporter_id <> r.reporter_id AND o.status = 'pending'), "
      "(SELECT count(*) FROM reports o WHERE o.target_id = r.target_id AND o.created_at > ?), "
      "(SELECT count(DISTINCT o.reporter_id) FROM reports o WHERE o.target_id = r.target_id AND o.created_at > ?), "
      "(SELECT count(*) FROM reports o WHERE o.target_id = r.target_id AND o.status = 'pending'), "
      "r.friendship_id, r.chat_message_id, r.room_id, r.build_code "
      "FROM reports r JOIN users t ON t.id = r.target_id JOIN users rp ON rp.id = r.reporter_id " +
          std::string(report_where) + "ORDER BY r.created_at DESC, r.id DESC LIMIT ? OFFSET ?",
      report_fields, since, since, query.status, query.status, query.category, query.category, query.page_size,
      (query.page - 1) * query.page_size);
  if (!rows) return cv::fail(rows.error());
  // Counts the matches across all pages, not just the rows fetched above.
  auto total = count_of(conn, "SELECT count(*) FROM reports r " + std::string(report_where), query.status, query.status,
                        query.category, query.category);
  if (!total) return cv::fail(total.error());
  json items = json::array();
  for (auto& row : *rows) {
    // Costs up to four more queries a report: two for the message, one for the build and one for
    // the history. One failure fails the whole page.
    auto record = report_record(conn, std::move(row));
    if (!record) return cv::fail(record.error());
    items.push_back(std::move(*record));
  }
  return json{{"items", std::move(items)}, {"total", *total}};
}

// Has three outcomes: an error when the query fails, an empty optional when no such report exists,
// and otherwise the state. Callers must check both levels.
cv::result<std::optional<ReportState>> report_state(Connection& conn, std::int64_t report_id) {
  auto row = conn.row<
      std::tuple<std::int64_t, std::int64_t, std::string, std::optional<std::string>, std::optional<std::int64_t>>>(
      "SELECT reporter_id, target_id, status, friendship_id, room_id FROM reports WHERE id = ?", report_id);
  if (!row) return cv::fail(row.error());
  if (!*row) return std::optional<ReportState>{};
  auto [reporter, target, status, friendship, room] = std::move(**row);
  return std::optional<ReportState>{ReportState{reporter, target, std::move(status), std::move(friendship), room}};
}

// Each inner query picks the newest 200 messages and the outer one puts them back in ascending
// order. Sorting upwards with the limit applied directly would return the oldest 200 instead.
cv::result<json> report_thread(Connection& conn, const ReportState& report) {
  constexpr std::array<Field, 6> dm_fields = {{{"id", Column::id},
                                               {"from", Column::id},
                                               {"name", Column::text},
                                               {"at", Column::time},
                                               {"body", Column::text},
                                               {"recalled", Column::flag}}};
  // The thread shows the kept body of a recalled message too: staff judge what was sent.
  auto dm =
      records(conn,
              "SELECT * FROM (SELECT m.id, m.sender_id, u.username, m.created_at, m.body, m.recalled "
              "FROM direct_messages m JOIN users u ON u.id = m.sender_id "
              "WHERE m.user_low = min(?, ?) AND m.user_high = max(?, ?) ORDER BY m.id DESC LIMIT ?) "
              "ORDER BY id",
              dm_fields, report.reporter_id, report.target_id, report.reporter_id, report.target_id, thread_messages);
  if (!dm) return cv::fail(dm.error());
  // Stays an empty array for a report without a room, so the answer has a "room" member either
  // way.
  json room = json::array();
  if (report.room_id) {
    // The room query selects no recalled column, so it uses only the first five fields; the sixth
    // would have no column to read.
    auto said = records(conn,
                        "SELECT * FROM (SELECT m.id, m.user_id, u.username, m.created_at, m.body "
                        "FROM room_messages m JOIN users u ON u.id = m.user_id WHERE m.room_id = ? "
                        "ORDER BY m.id DESC LIMIT ?) ORDER BY id",
                        std::span<const Field>(dm_fields.data(), 5), *report.room_id, thread_messages);
    if (!said) return cv::fail(said.error());
    room = std::move(*said);
  }
  return json{{"targetId", std::to_string(report.target_id)}, {"dm", std::move(*dm)}, {"room", std::move(room)}};
}

// The condition on 'pending' means that a report already decided keeps its status, time and
// decider if this runs again.
cv::status close_report(Connection& conn, std::int64_t report_id, std::string_view status, std::int64_t staff_id,
                        std::int64_t now) {
  return conn.exec("UPDATE reports SET status = ?, decided_at = ?, decided_by = ? WHERE id = ? AND status = 'pending'",
                   status, now, staff_id, report_id);
}

}  // namespace cv::service::admin
