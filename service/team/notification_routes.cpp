#include "service/team/notification_routes.hpp"

#include "service/core/request.hpp"
#include "service/team/errors.hpp"
#include "service/team/notification_json.hpp"

namespace cv::service::team {
namespace {

// The bell shows the newest; older ones stay stored until the user clears them.
constexpr int listed_notifications = 50;

using Edit = cv::result<std::int64_t> (NotificationStore::*)(std::int64_t, NotificationTarget);

cv::result<Reply> edit(NotificationStore& store, Call& call, Edit change) {
  auto target = read_body(call, target_from_json);
  if (!target) return Reply(bad_input(target.error()));
  auto touched = (store.*change)(call.user().user_id, *target);
  if (!touched) return cv::fail(touched.error());
  // Someone else's notification is as unknown as a missing one.
  if (target->id && *touched == 0)
    return Reply(Refusal{404, std::string(errors::notification_not_found), "通知不存在"});
  return Reply::ok();
}

}  // namespace

cv::result<Reply> on_notifications(NotificationStore& store, Call& call) {
  auto list = store.list(call.user().user_id, listed_notifications);
  if (!list) return cv::fail(list.error());
  return Reply(to_json(*list));
}

cv::result<Reply> on_notifications_read(NotificationStore& store, Call& call) {
  return edit(store, call, &NotificationStore::mark_read);
}

cv::result<Reply> on_notifications_delete(NotificationStore& store, Call& call) {
  return edit(store, call, &NotificationStore::remove);
}

}  // namespace cv::service::team
