/*
 * Files a report unless the same reporter already has a pending one against the target, and looks
 * up who wrote a room message. Both outcome flags are read in the same transaction as the insert,
 * so they describe the moment of filing.
 */
#include "service/social/report_store.hpp"

#include <tuple>

namespace cv::service::social {

cv::result<ReportAdded> ReportStore::add(const NewReport& r, std::int64_t now) {
  ReportAdded outcome;
  auto done = db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      auto waiting = conn.row<std::tuple<bool, bool>>(
          "SELECT EXISTS (SELECT 1 FROM reports WHERE target_id = ?1 AND reporter_id = ?2 AND status = 'pending'),"
          " EXISTS (SELECT 1 FROM reports WHERE target_id = ?1 AND reporter_id <> ?2 AND status = 'pending')",
          r.target_id, r.reporter_id);
      if (!waiting) return cv::fail(waiting.error());
      // The columns come in the order repeat, endorsed. If only user 9 has a pending report on
      // user 5, a report by user 7 gives false, true and is stored; a second by user 9 gives true,
      // false and is not.
      if (*waiting) std::tie(outcome.repeat, outcome.endorsed) = **waiting;
      if (outcome.repeat) return cv::ok();
      return conn.exec(
          "INSERT INTO reports (reporter_id, target_id, category, detail, friendship_id, chat_message_id, room_id,"
          " build_code, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
          r.reporter_id, r.target_id, r.category, r.detail, r.friendship_id, r.chat_message_id, r.room_id, r.build_code,
          now);
    });
  });
  if (!done) return cv::fail(done.error());
  return outcome;
}

// Both ids must match, so a message id from another room finds nothing.
cv::result<std::optional<std::int64_t>> ReportStore::room_message_sender(std::int64_t room_id,
                                                                         std::int64_t message_id) {
  return db_.with([&](Connection& conn) {
    return conn.value<std::int64_t>("SELECT user_id FROM room_messages WHERE id = ? AND room_id = ?", message_id,
                                    room_id);
  });
}

}  // namespace cv::service::social
