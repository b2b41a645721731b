/*
 * Keeps direct messages under the pair of users, with the smaller id in user_low and the larger in
 * user_high, so both sides reach the same rows. Queries bind me as ?1 and peer as ?2; in_pair
 * takes them in either order, but the conditions on sender and clears do not. Clearing records per
 * user how far the history is hidden, and recalling sets a flag, so neither deletes a message.
 */
#include "service/social/message_store.hpp"

#include <algorithm>

namespace cv::service::social {
namespace {

// read_message picks these by position, so the order here and there must change together.
constexpr std::string_view message_columns = "id, sender_id, body, created_at, read_at, recalled";
// ?1 and ?2: the pair's two user ids in either order.
constexpr std::string_view in_pair = "user_low = min(?1, ?2) AND user_high = max(?1, ?2)";

DirectMessage read_message(const Statement& row) {
  return {row.column<std::int64_t>(0),
          row.column<std::int64_t>(1),
          row.text(2),
          row.column<std::int64_t>(3),
          row.column<std::optional<std::int64_t>>(4),
          row.column<bool>(5)};
}

// The pair is part of the condition, so an id from another conversation is not found. Clears are
// not looked at: a message the user has cleared from view can still be found and recalled.
cv::result<std::optional<DirectMessage>> find_in(Connection& conn, const Conversation& c, std::int64_t id) {
  auto found = conn.mapped(
      "SELECT " + std::string(message_columns) + " FROM direct_messages WHERE " + std::string(in_pair) + " AND id = ?3",
      read_message, c.me, c.peer, id);
  if (!found) return cv::fail(found.error());
  if (found->empty()) return std::optional<DirectMessage>{};
  return std::optional<DirectMessage>{found->front()};
}

}  // namespace

// Pages run backwards by id. A user who never cleared the conversation counts as cleared through
// 0, and an empty `before` switches its condition off.
cv::result<MessagePage> MessageStore::page(const Conversation& c, std::optional<std::int64_t> before, int limit) {
  return db_.with([&](Connection& conn) -> cv::result<MessagePage> {
    // One more than asked tells whether older ones remain.
    auto rows = conn.mapped(
        "SELECT " + std::string(message_columns) + " FROM direct_messages WHERE " + std::string(in_pair) +
            " AND id > coalesce((SELECT through_id FROM conversation_clears WHERE user_id = ?1 AND peer_id = ?2), 0)"
            " AND (?3 IS NULL OR id < ?3) ORDER BY id DESC LIMIT ?4",
        read_message, c.me, c.peer, before, limit + 1);
    if (!rows) return cv::fail(rows.error());
    MessagePage out;
    out.has_more = static_cast<int>(rows->size()) > limit;
    // Rows arrive newest first, so the last is the extra one: with limit 30 and 31 rows the oldest
    // is dropped here and comes first in the next query, which asks for ids below the oldest kept.
    // This must happen before the reversal, after which the last row would be the newest.
    if (out.has_more) rows->pop_back();
    std::reverse(rows->begin(), rows->end());
    out.messages = std::move(*rows);
    return out;
  });
}

cv::result<DirectMessage> MessageStore::add(const Conversation& c, const std::string& body, std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<DirectMessage> {
    // When 9 writes to 4 the row gets user_low 4, user_high 9 and sender 9; the sender column is
    // what keeps the direction.
    auto added = conn.exec(
        "INSERT INTO direct_messages (user_low, user_high, sender_id, body, created_at)"
        " VALUES (min(?1, ?2), max(?1, ?2), ?1, ?3, ?4)",
        c.me, c.peer, body, now);
    if (!added) return cv::fail(added.error());
    // Built from the values just written without reading the row back. The id must be taken before
    // another insert on this connection.
    return DirectMessage{conn.last_insert_id(), c.me, body, now, std::nullopt, false};
  });
}

cv::result<std::int64_t> MessageStore::mark_read(const Conversation& c, std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<std::int64_t> {
    // Touches only what the peer sent and what is still unread, so a repeated call keeps the first
    // read time and answers 0.
    auto done = conn.exec("UPDATE direct_messages SET read_at = ?3 WHERE " + std::string(in_pair) +
                              " AND sender_id = ?2 AND read_at IS NULL",
                          c.me, c.peer, now);
    if (!done) return cv::fail(done.error());
    return conn.changes();
  });
}

cv::result<RecallOutcome> MessageStore::recall(const Conversation& c, std::int64_t message_id,
                                               const std::function<Verdict(const DirectMessage&)>& allowed) {
  return db_.with([&](Connection& conn) -> cv::result<RecallOutcome> {
    auto found = find_in(conn, c, message_id);
    if (!found) return cv::fail(found.error());
    if (!*found) return RecallOutcome{};
    if (auto refused = allowed(**found)) return RecallOutcome{true, refused};
    // Only the flag changes; the body stays in the row and read_message still returns it.
    auto done = conn.exec("UPDATE direct_messages SET recalled = 1 WHERE id = ?", message_id);
    if (!done) return cv::fail(done.error());
    return RecallOutcome{true, std::nullopt};
  });
}

cv::status MessageStore::clear(const Conversation& c) {
  return db_.with([&](Connection& conn) {
    // Remembers the highest id so far: with messages 5, 8 and 12 it stores 12, and page then shows
    // this user ids from 13 on. An empty conversation stores 0, a second clear moves the mark, and
    // the peer's mark is a row of its own.
    return conn.exec(
        "INSERT INTO conversation_clears (user_id, peer_id, through_id)"
        " SELECT ?1, ?2, coalesce(max(id), 0) FROM direct_messages WHERE " +
            std::string(in_pair) + " ON CONFLICT (user_id, peer_id) DO UPDATE SET through_id = excluded.through_id",
        c.me, c.peer);
  });
}

cv::result<std::optional<DirectMessage>> MessageStore::find(const Conversation& c, std::int64_t message_id) {
  return db_.with([&](Connection& conn) { return find_in(conn, c, message_id); });
}

}  // namespace cv::service::social
