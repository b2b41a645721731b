#include <memory>

#include "service/core/json_reply.hpp"
#include "service/core/request.hpp"
#include "service/team/feature.hpp"
#include "service/team/rooms.hpp"
#include "service/team/notification_json.hpp"

namespace cv::service::team {
namespace {

// The bell shows the newest; older ones stay stored until the user clears them.
constexpr int listed_notifications = 50;

using Edit = cv::result<std::int64_t> (NotificationStore::*)(std::int64_t, NotificationTarget);

void on_list(NotificationStore& store, Call& call) {
  auto list = store.list(call.user().user_id, listed_notifications);
  if (!list) return send_internal_error(call.res, list.error());
  send_json(call.res, to_json(*list));
}

void on_edit(NotificationStore& store, Edit edit, Call& call) {
  auto target = read_body(call.req, target_from_json);
  if (!target) return send_bad_body(call.res, target.error());
  auto touched = (store.*edit)(call.user().user_id, *target);
  if (!touched) return send_internal_error(call.res, touched.error());
  // Someone else's notification is as unknown as a missing one.
  if (target->id && *touched == 0) return send_error(call.res, 404, "not_found", "通知不存在");
  send_json(call.res, {{"ok", true}});
}

}  // namespace

void register_notification_routes(Router& router, Services& services) {
  auto store = std::make_shared<NotificationStore>(services.db);
  router.get("/api/team/notifications", Access::user, [store](Call& call) { on_list(*store, call); });
  router.post("/api/team/notifications/read", Access::user,
              [store](Call& call) { on_edit(*store, &NotificationStore::mark_read, call); });
  router.post("/api/team/notifications/delete", Access::user,
              [store](Call& call) { on_edit(*store, &NotificationStore::remove, call); });
}

}  // namespace cv::service::team
