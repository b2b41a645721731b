/*
 * Serves pages of a room's chat and takes new messages. Both handlers go through visit() first,
 * which yields the room or a refusal. Sending then passes the room's own speaking rules, the
 * moderation bar and the rate limit, in that order, before the message is stored and published to
 * listeners.
 */
#include "service/team/room_chat_routes.hpp"

#include "service/core/request.hpp"
#include "service/moderation/restriction.hpp"
#include "service/team/room_events.hpp"
#include "service/team/room_json.hpp"

namespace cv::service::team {
namespace {

using nlohmann::json;

constexpr int default_page = 50;
constexpr int largest_page = 100;

}  // namespace

cv::result<Reply> on_messages(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return Reply(bad_room_code());
  auto seen = visit(rooms, call, *code);
  if (!seen) return cv::fail(seen.error());
  if (seen->refusal) return Reply(*seen->refusal);
  // `before` and `after` are times as the messages carry them; an unreadable one is ignored.
  ChatPage page{int_param(call, "limit", default_page, 1, largest_page), time_param(call, "before"),
                time_param(call, "after")};
  auto listed = rooms.store.messages(seen->room->room.id, page);
  if (!listed) return cv::fail(listed.error());
  json messages = json::array();
  for (const auto& message : *listed) messages.push_back(to_json(message));
  // A page shorter than its limit has run out of older messages: 49 of 50 is full, while exactly
  // 50 is not, even if no more exist. With `after` the page says nothing about older messages, so
  // it is never full.
  bool full = !page.after && static_cast<int>(listed->size()) < page.limit;
  return Reply({{"messages", std::move(messages)}, {"full", full}});
}

cv::result<Reply> on_send(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return Reply(bad_room_code());
  auto body = read_body(call, chat_body_from_json);
  if (!body) return Reply(bad_input(body.error()));
  auto seen = visit(rooms, call, *code);
  if (!seen) return cv::fail(seen.error());
  if (seen->refusal) return Reply(*seen->refusal);
  const Caller& caller = call.user();
  if (auto refused = may_speak(*seen->room, caller.user_id, caller.is_admin())) return Reply(*refused);
  auto barred = moderation::check_not_barred(rooms.services.db, caller.user_id, rooms.services.clock.now_ms(),
                                             moderation::Activity::room_message);
  if (!barred) return cv::fail(barred.error());
  if (*barred) return Reply(**barred);
  std::string key = std::to_string(caller.user_id);
  std::int64_t now = rooms.services.clock.now_seconds();
  // Checked last, so a message refused above does not count towards the sender's limit. The key is
  // the user alone, which makes the limit span all rooms.
  if (auto wait = rooms.chat_sends.wait(key, now)) return Reply(retry_after(wait));
  // Noted before the insert, so an attempt counts even when storing it fails.
  rooms.chat_sends.note(key, now);
  auto message = rooms.store.add_message(seen->room->room.id, caller.user_id, *body, rooms.services.clock.now_ms());
  if (!message) return cv::fail(message.error());
  json out = {{"message", to_json(*message)}};
  // Sent only once stored, with the same JSON as the reply, so the sender sees one message in both
  // places.
  publish(rooms.services.hub, seen->room->room.id, "chat", out);
  return Reply(out);
}

}  // namespace cv::service::team
