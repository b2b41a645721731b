// The chat of custom rooms: pages of messages, the catch-up after a reconnect, and sending,
// which every listener (the sender too) gets as a "chat" frame.
#include "service/core/clock.hpp"
#include "service/core/json_reply.hpp"
#include "service/core/request.hpp"
#include "service/team/room_events.hpp"
#include "service/team/room_json.hpp"
#include "service/team/rooms.hpp"

namespace cv::service::team {
namespace {

using nlohmann::json;

constexpr int default_page = 50;
constexpr int largest_page = 100;

int page_limit(const httplib::Request& req) {
  if (!req.has_param("limit")) return default_page;
  try {
    return std::clamp(std::stoi(req.get_param_value("limit")), 1, largest_page);
  } catch (const std::exception&) {
    return default_page;
  }
}

// `before` and `after` are times as the messages carry them; an unreadable one is ignored.
std::optional<std::int64_t> time_param(const httplib::Request& req, const char* name) {
  if (!req.has_param(name)) return std::nullopt;
  return parse_iso_utc_millis(req.get_param_value(name));
}

// {messages, full}: `full` says the answer reaches back to the room's first message.
void on_messages(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return;
  auto seen = visit(rooms, call, *code);
  if (!seen) return;
  ChatPage page{page_limit(call.req), time_param(call.req, "before"), time_param(call.req, "after")};
  auto listed = rooms.store.messages(seen->room.room.id, page);
  if (!listed) return send_internal_error(call.res, listed.error());
  json messages = json::array();
  for (const auto& message : *listed) messages.push_back(to_json(message));
  bool full = !page.after && static_cast<int>(listed->size()) < page.limit;
  send_json(call.res, {{"messages", std::move(messages)}, {"full", full}});
}

std::optional<Refusal> may_speak(const Visit& seen, const Caller& caller) {
  const RoomSnapshot& room = seen.room;
  if (!room.room.is_custom()) return Refusal{409, "ROOM_CUSTOM_ONLY", "仅自定义房间可以聊天"};
  if (room.room.host_user_id == caller.user_id || caller.is_admin()) return std::nullopt;
  const Member* me = room.member(caller.user_id);
  if (me && me->chat_muted) return Refusal{403, "ROOM_CHAT_MUTED", "你已被房主禁言"};
  if (room.room.chat_muted_all) return Refusal{403, "ROOM_CHAT_MUTED", "房主开启了全员禁言"};
  return std::nullopt;
}

// {body} -> {message}
void on_send(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return;
  auto body = read_body(call.req, chat_body_from_json);
  if (!body) return send_bad_body(call.res, body.error());
  auto seen = visit(rooms, call, *code);
  if (!seen) return;
  if (auto refused = may_speak(*seen, call.user())) return send_refusal(call.res, *refused);
  std::string key = std::to_string(call.user().user_id);
  std::int64_t now = unix_seconds();
  if (auto wait = rooms.chat_sends.wait(key, now)) return send_retry_after(call.res, wait);
  rooms.chat_sends.note(key, now);
  auto message = rooms.store.add_message(seen->room.room.id, call.user().user_id, *body, unix_millis());
  if (!message) return send_internal_error(call.res, message.error());
  json out = {{"message", to_json(*message)}};
  publish(rooms.services.hub, seen->room.room.id, "chat", out);
  send_json(call.res, out);
}

}  // namespace

void register_room_chat_routes(Router& router, std::shared_ptr<Rooms> rooms) {
  router.get("/api/team/rooms/([^/]+)/messages", Access::user, with_rooms(rooms, on_messages));
  router.post("/api/team/rooms/([^/]+)/messages", Access::user, with_rooms(rooms, on_send));
}

}  // namespace cv::service::team
