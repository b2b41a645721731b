/*
 * Answers the two announcement requests by handing the store one clock reading and the caller's
 * id, and passes a store error on as a failed result.
 */
#include "service/announce/announce_routes.hpp"

#include "service/announce/announce_json.hpp"

namespace cv::service::announce {

cv::result<Reply> on_list(Announcements& announcements, Call& call) {
  std::optional<std::int64_t> viewer;
  // A visitor leaves the id empty, which the store accepts.
  if (call.caller()) viewer = call.user().user_id;
  auto list = announcements.store.list(viewer, announcements.clock.now_ms());
  if (!list) return cv::fail(list.error());
  return Reply(list_json(*list));
}

cv::result<Reply> on_seen(Announcements& announcements, Call& call) {
  auto marked = announcements.store.mark_seen(call.user().user_id, announcements.clock.now_ms());
  if (!marked) return cv::fail(marked.error());
  return Reply::ok();
}

}  // namespace cv::service::announce
