/*
 * Reads and deletes rows of the sessions table, with each statement bound to a user id so that a
 * call touches that user's rows alone. Listing and ending the others also take the current time
 * and pass over rows whose expires_at is not later than it; ending a single session does not look
 * at expiry.
 */
#include "service/account/session_list_store.hpp"

#include <tuple>

namespace cv::service::account {

cv::result<std::vector<SessionRow>> SessionListStore::live_of(std::int64_t user_id, std::int64_t now) {
  auto rows = db_.with([&](Connection& conn) {
    return conn.rows<std::tuple<std::int64_t, std::string, std::string, std::int64_t, std::int64_t>>(
        "SELECT id, public_id, device, created_at, last_seen_at FROM sessions"
        " WHERE user_id = ? AND expires_at > ? ORDER BY last_seen_at DESC, id DESC",
        user_id, now);
  });
  if (!rows) return cv::fail(rows.error());
  std::vector<SessionRow> out;
  out.reserve(rows->size());
  // Binds by reference, so the strings are moved out of the rows, which are not read again.
  for (auto& [id, public_id, device, created, seen] : *rows) {
    out.push_back({id, std::move(public_id), std::move(device), created, seen});
  }
  return out;
}

cv::result<bool> SessionListStore::end(std::int64_t user_id, std::string_view public_id) {
  auto ended = db_.with([&](Connection& conn) -> cv::result<std::int64_t> {
    auto done = conn.exec("DELETE FROM sessions WHERE user_id = ? AND public_id = ?", user_id, public_id);
    if (!done) return cv::fail(done.error());
    // Read on the same connection straight after the delete, because the count belongs to that
    // statement.
    return conn.changes();
  });
  if (!ended) return cv::fail(ended.error());
  // An unknown public id, or one of another user, deletes nothing and gives false rather than an
  // error.
  return *ended > 0;
}

cv::result<std::int64_t> SessionListStore::end_others(std::int64_t user_id, std::int64_t kept, std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<std::int64_t> {
    auto done = conn.exec("DELETE FROM sessions WHERE user_id = ? AND id != ? AND expires_at > ?", user_id, kept, now);
    if (!done) return cv::fail(done.error());
    return conn.changes();
  });
}

}  // namespace cv::service::account
