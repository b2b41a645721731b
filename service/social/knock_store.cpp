/*
 * Keeps at most one knock per room and user with the time it was made. Both methods look for a
 * waiting knock before they write, since the write replaces or deletes the very row the answer
 * comes from.
 */
#include "service/social/knock_store.hpp"

namespace cv::service::social {

cv::result<bool> KnockStore::knock(std::int64_t room_id, std::int64_t user, std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    // The lifetime is 1,800,000 ms and the comparison is strict: a knock made at 1,000,000 still
    // waits at 2,799,999 and no longer at 2,800,000.
    auto waiting =
        conn.value<std::int64_t>("SELECT 1 FROM room_knocks WHERE room_id = ? AND user_id = ? AND created_at > ?",
                                 room_id, user, now - knock_lifetime_ms);
    if (!waiting) return cv::fail(waiting.error());
    auto put = conn.exec(
        "INSERT INTO room_knocks (room_id, user_id, created_at) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (room_id, user_id) DO UPDATE SET created_at = excluded.created_at",
        room_id, user, now);
    if (!put) return cv::fail(put.error());
    return waiting->has_value();
  });
}

cv::result<bool> KnockStore::take(std::int64_t room_id, std::int64_t user, std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    auto waiting =
        conn.value<std::int64_t>("SELECT 1 FROM room_knocks WHERE room_id = ? AND user_id = ? AND created_at > ?",
                                 room_id, user, now - knock_lifetime_ms);
    if (!waiting) return cv::fail(waiting.error());
    // Age is not tested here, so an expired knock is cleared as well, though the answer for it is
    // false.
    auto gone = conn.exec("DELETE FROM room_knocks WHERE room_id = ? AND user_id = ?", room_id, user);
    if (!gone) return cv::fail(gone.error());
    return waiting->has_value();
  });
}

}  // namespace cv::service::social
