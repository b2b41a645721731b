/*
 * Keeps announcements and each user's seen marks in SQLite. The console functions run on a
 * connection the caller passes in, while AnnounceStore asks its Database for one on each call.
 * Reads of whole rows share one column list and one row reader. list() and mark_seen() share one
 * SQL condition for being live, so the unread count and the marks cover the same rows at the same
 * time.
 */
#include "service/announce/announce_store.hpp"

#include <string>

namespace cv::service::announce {
namespace {

constexpr int history_size = 50;
// read_item() picks these by position, so adding or moving a column means changing both.
constexpr std::string_view columns =
    "id, type, title, body, pinned, created_at, ends_at, updated_at, published, starts_at";
// The same rule as is_live().
constexpr std::string_view live_at =
    "published = 1 AND coalesce(starts_at, created_at) <= ?1 AND (ends_at IS NULL OR ends_at > ?1)";

Announcement read_item(const Statement& row) {
  Announcement a;
  a.id = row.column<std::int64_t>(0);
  a.type = row.text(1);
  a.title = row.text(2);
  a.body = row.text(3);
  a.pinned = row.column<bool>(4);
  a.created_at = row.column<std::int64_t>(5);
  a.ends_at = row.column<std::optional<std::int64_t>>(6);
  a.updated_at = row.column<std::int64_t>(7);
  a.published = row.column<bool>(8);
  a.starts_at = row.column<std::optional<std::int64_t>>(9);
  return a;
}

// `where` becomes part of the SQL text as it is, so callers pass fixed text and bind the values.
std::string select_items(std::string_view where) {
  return "SELECT " + std::string(columns) + " FROM announcements a WHERE " + std::string(where);
}

}  // namespace

// The id in `item` is ignored: SQLite assigns one, which has to be read on this same connection
// before another insert.
cv::result<std::int64_t> publish(Connection& conn, const Announcement& item) {
  auto added = conn.exec(
      "INSERT INTO announcements (type, title, body, pinned, created_at, ends_at, updated_at, published, starts_at)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      item.type, item.title, item.body, item.pinned, item.created_at, item.ends_at, item.updated_at, item.published,
      item.starts_at);
  if (!added) return cv::fail(added.error());
  return conn.last_insert_id();
}

// A missing row is not an error: it gives an empty optional, while a failed query gives a failed
// result.
cv::result<std::optional<Announcement>> find_announcement(Connection& conn, std::int64_t id) {
  auto found = conn.mapped(select_items("id = ?"), read_item, id);
  if (!found) return cv::fail(found.error());
  if (found->empty()) return std::optional<Announcement>{};
  return std::optional<Announcement>{std::move(found->front())};
}

cv::status rewrite_announcement(Connection& conn, const Announcement& item) {
  return conn.exec(
      "UPDATE announcements SET type = ?, title = ?, body = ?, pinned = ?, ends_at = ?, updated_at = ?,"
      " published = ?, starts_at = ? WHERE id = ?",
      item.type, item.title, item.body, item.pinned, item.ends_at, item.updated_at, item.published, item.starts_at,
      item.id);
}

// The schema declares seen marks ON DELETE CASCADE, so no statement removes them here.
cv::status delete_announcement(Connection& conn, std::int64_t id) {
  return conn.exec("DELETE FROM announcements WHERE id = ?", id);
}

cv::result<std::vector<ReadAnnouncement>> all_announcements(Connection& conn) {
  return conn.mapped("SELECT " + std::string(columns) +
                         ", (SELECT count(*) FROM announcement_seen s WHERE s.announcement_id = a.id)"
                         " FROM announcements a ORDER BY created_at DESC, id DESC",
                     [](const Statement& row) {
                       // read_item() takes columns 0 to 9; the count of seen marks follows as
                       // column 10.
                       return ReadAnnouncement{read_item(row), row.column<std::int64_t>(10)};
                     });
}

cv::result<AnnouncementList> AnnounceStore::list(std::optional<std::int64_t> viewer, std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<AnnouncementList> {
    AnnouncementList out;
    // `now` is bound once and serves both comparisons as ?1. With created_at 1000, no starts_at
    // and ends_at 2000, a published item is live from 1000 to 1999.
    auto live = conn.mapped(select_items(live_at) + " ORDER BY pinned DESC, created_at DESC, id DESC", read_item, now);
    if (!live) return cv::fail(live.error());
    out.live = std::move(*live);
    // At 2000 that same item moves here. A NULL ends_at never satisfies the comparison, so an item
    // without an end stays out of the history.
    auto ended =
        conn.mapped(select_items("published = 1 AND ends_at <= ?1") + " ORDER BY ends_at DESC, id DESC LIMIT ?2",
                    read_item, now, history_size);
    if (!ended) return cv::fail(ended.error());
    out.history = std::move(*ended);
    // A visitor gets both lists, with unread left at 0.
    if (!viewer) return out;
    auto unread = conn.value<std::int64_t>("SELECT count(*) FROM announcements a WHERE " + std::string(live_at) +
                                               " AND NOT EXISTS (SELECT 1 FROM announcement_seen s"
                                               " WHERE s.announcement_id = a.id AND s.user_id = ?2)",
                                           now, *viewer);
    if (!unread) return cv::fail(unread.error());
    out.unread = unread->value_or(0);
    return out;
  });
}

cv::status AnnounceStore::mark_seen(std::int64_t user_id, std::int64_t now) {
  return db_.with([&](Connection& conn) {
    // ?1 has to be the time because live_at expects it there, so the user is ?2 although its
    // column comes first. An existing mark is left alone and keeps its first seen_at, which makes
    // repeated calls harmless.
    return conn.exec(
        "INSERT INTO announcement_seen (user_id, announcement_id, seen_at)"
        " SELECT ?2, id, ?1 FROM announcements WHERE " +
            std::string(live_at) + " ON CONFLICT (user_id, announcement_id) DO NOTHING",
        now, user_id);
  });
}

}  // namespace cv::service::announce
