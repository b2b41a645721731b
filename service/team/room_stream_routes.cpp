#include "service/team/room_stream_routes.hpp"

#include "service/core/errors.hpp"
#include "service/team/room_events.hpp"

namespace cv::service::team {
namespace {

// What a page waits before it tries again when every stream is taken.
constexpr int streams_full_retry_seconds = 5;

void publish_presence(EventHub& hub, std::int64_t room_id, std::int64_t user, bool online) {
  publish(hub, room_id, "presence", {{"userId", std::to_string(user)}, {"online", online}});
}

Reply streams_full() {
  return Reply(Refusal{503, std::string(cv::service::errors::streams_full), "实时连接过多，请稍后再试"})
      .with_header("Retry-After", std::to_string(streams_full_retry_seconds));
}

}  // namespace

cv::result<StreamOpening> on_events(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return StreamOpening{Reply(bad_room_code())};
  auto seen = visit(rooms, call, *code);
  if (!seen) return cv::fail(seen.error());
  if (seen->refusal) return StreamOpening{Reply(*seen->refusal)};
  EventHub& hub = rooms.services.hub;
  std::int64_t room_id = seen->room->room.id;
  std::int64_t user = call.user().user_id;
  std::string topic = room_topic(room_id);
  // Subscribed before the opening state is read, so no change falls between the two.
  auto subscription = hub.subscribe(topic, user);
  if (!subscription) return StreamOpening{streams_full()};
  auto fresh = rooms.store.load(*code);
  if (!fresh) return cv::fail(fresh.error());
  if (!*fresh) return StreamOpening{Reply(room_gone())};
  bool member = !seen->observing;
  if (member && hub.subscribers(topic, user) == 1) publish_presence(hub, room_id, user, true);
  std::function<void()> on_end;
  if (member) {
    on_end = [&hub, topic, room_id, user] {
      if (hub.subscribers(topic, user) == 0) publish_presence(hub, room_id, user, false);
    };
  }
  return StreamOpening{
      EventStream{std::move(*subscription), {state_frame(**fresh, rooms.services.clock.now_ms())}, std::move(on_end)}};
}

// The status is read again at the next state; the frame only spares pages the wait.
void relay_member_status(const std::shared_ptr<Rooms>& rooms) {
  rooms->services.user_events.on_status([held = rooms](std::int64_t user, const std::string& status) {
    auto code = held->store.code_of_member(user);
    if (!code || !*code) return;
    auto room = held->store.load(**code);
    if (!room || !*room) return;
    publish(held->services.hub, (*room)->room.id, "member-status",
            {{"userId", std::to_string(user)}, {"status", status}});
  });
}

}  // namespace cv::service::team
