/*
 * Reads and writes the notifications table, with the user's id in each query, so one user's calls
 * cannot reach another's rows. Marking as read and removing share touch(), which runs the given
 * SQL and reports how many rows it hit; a count of 0 is how a caller learns that an id matched
 * nothing.
 */
#include "service/team/notification_store.hpp"

#include <tuple>

namespace cv::service::team {
namespace {

using NotificationRow =
    std::tuple<std::int64_t, std::string, std::string, std::string, std::string, std::string, bool, std::int64_t>;

// Runs a write whose ?1 is the user and ?2 one notification's id, or NULL for all of them.
cv::result<std::int64_t> touch(Database& db, std::string_view sql, std::int64_t user_id, NotificationTarget target) {
  return db.with([&](Connection& conn) -> cv::result<std::int64_t> {
    auto done = conn.exec(sql, user_id, target.id);
    if (!done) return cv::fail(done.error());
    // Read on the same connection right after the write, as SQLite keeps this count per
    // connection.
    return conn.changes();
  });
}

}  // namespace

cv::result<NotificationList> NotificationStore::list(std::int64_t user_id, int limit) {
  return db_.with([&](Connection& conn) -> cv::result<NotificationList> {
    // Counted apart from the page below, so unread ones beyond the limit are included: with 60
    // unread and a limit of 50, this is 60.
    auto unread =
        conn.value<std::int64_t>("SELECT count(*) FROM notifications WHERE user_id = ? AND is_read = 0", user_id);
    if (!unread) return cv::fail(unread.error());
    auto rows = conn.rows<NotificationRow>(
        "SELECT id, kind, title, body, link, data, is_read, created_at FROM notifications"
        " WHERE user_id = ? ORDER BY id DESC LIMIT ?",
        user_id, limit);
    if (!rows) return cv::fail(rows.error());
    NotificationList out{unread->value_or(0), {}};
    for (auto& row : *rows) out.items.push_back(record_of<Notification>(std::move(row)));
    return out;
  });
}

cv::result<Notification> NotificationStore::add(std::int64_t user_id, const NewNotification& item, std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<Notification> {
    auto added = conn.exec(
        "INSERT INTO notifications (user_id, kind, title, body, link, data, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        user_id, item.kind, item.title, item.body, item.link, item.data, now);
    if (!added) return cv::fail(added.error());
    // Built from the input instead of being read back; the insert names no is_read, so the false
    // here relies on the column's default.
    return Notification{conn.last_insert_id(), item.kind, item.title, item.body, item.link, item.data, false, now};
  });
}

cv::result<std::int64_t> NotificationStore::mark_read(std::int64_t user_id, NotificationTarget target) {
  // The WHERE does not test is_read, so a notification that was already read still counts as
  // touched and is not taken for a missing one.
  return touch(db_, "UPDATE notifications SET is_read = 1 WHERE user_id = ?1 AND (?2 IS NULL OR id = ?2)", user_id,
               target);
}

cv::result<std::int64_t> NotificationStore::remove(std::int64_t user_id, NotificationTarget target) {
  return touch(db_, "DELETE FROM notifications WHERE user_id = ?1 AND (?2 IS NULL OR id = ?2)", user_id, target);
}

}  // namespace cv::service::team
