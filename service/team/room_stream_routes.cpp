// The per-room event stream. A member's first open stream makes it online for the others and
// its last one closing makes it offline; observers stay invisible.
#include "service/core/clock.hpp"
#include "service/core/event_stream.hpp"
#include "service/core/json_reply.hpp"
#include "service/team/room_events.hpp"
#include "service/team/rooms.hpp"

namespace cv::service::team {
namespace {

void publish_presence(EventHub& hub, std::int64_t room_id, std::int64_t user, bool online) {
  publish(hub, room_id, "presence", {{"userId", std::to_string(user)}, {"online", online}});
}

void on_events(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return;
  auto seen = visit(rooms, call, *code);
  if (!seen) return;
  EventHub& hub = rooms.services.hub;
  std::int64_t room_id = seen->room.room.id;
  std::int64_t user = call.user().user_id;
  std::string topic = room_topic(room_id);
  // Subscribed before the opening state is read, so no change falls between the two.
  auto subscription = hub.subscribe(topic, user);
  if (!subscription) {
    call.res.set_header("Retry-After", "5");
    return send_error(call.res, 503, "streams_full", "实时连接过多，请稍后再试");
  }
  auto fresh = rooms.store.load(*code);
  if (!fresh) return send_internal_error(call.res, fresh.error());
  if (!*fresh) return send_refusal(call.res, room_gone());
  bool member = !seen->observing;
  if (member && hub.subscribers(topic, user) == 1) publish_presence(hub, room_id, user, true);
  std::function<void()> on_end;
  if (member) {
    on_end = [&hub, topic, room_id, user] {
      if (hub.subscribers(topic, user) == 0) publish_presence(hub, room_id, user, false);
    };
  }
  serve_event_stream(call.res, std::move(*subscription), {state_frame(**fresh, unix_millis())}, std::move(on_end));
}

}  // namespace

// The status is read again at the next state; the frame only spares pages the wait.
void relay_member_status(const std::shared_ptr<Rooms>& rooms) {
  rooms->services.user_events.on_status([held = rooms](std::int64_t user, const std::string& status) {
    auto code = held->store.code_of_member(user);
    if (!code || !*code) return;
    auto room = held->store.load(**code);
    if (!room || !*room) return;
    publish(held->services.hub, (*room)->room.id, "member-status", {{"userId", std::to_string(user)}, {"status", status}});
  });
}

void register_room_stream_routes(Router& router, std::shared_ptr<Rooms> rooms) {
  router.get("/api/team/rooms/([^/]+)/events", Access::user, with_rooms(rooms, on_events));
}

}  // namespace cv::service::team
