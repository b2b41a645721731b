#include "service/social/report_store.hpp"

namespace cv::service::social {

cv::result<bool> ReportStore::add(const NewReport& r, std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    auto earlier = conn.value<std::int64_t>(
        "SELECT 1 FROM reports WHERE target_id = ? AND reporter_id <> ? AND status = 'pending' LIMIT 1", r.target_id,
        r.reporter_id);
    if (!earlier) return cv::fail(earlier.error());
    auto added = conn.exec(
        "INSERT INTO reports (reporter_id, target_id, category, detail, friendship_id, chat_message_id, room_id,"
        " build_code, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        r.reporter_id, r.target_id, r.category, r.detail, r.friendship_id, r.chat_message_id, r.room_id, r.build_code,
        now);
    if (!added) return cv::fail(added.error());
    return earlier->has_value();
  });
}

}  // namespace cv::service::social
