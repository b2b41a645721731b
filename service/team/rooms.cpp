#include "service/team/rooms.hpp"

#include "service/core/clock.hpp"
#include "service/core/json_reply.hpp"
#include "service/team/room_events.hpp"
#include "service/team/room_json.hpp"

namespace cv::service::team {

std::optional<std::string> room_code(Call& call) {
  std::string code = call.param(1);
  if (valid_room_code(code)) return code;
  send_error(call.res, 400, "ROOM_CODE_INVALID", "房间码须为 6 位大写字母或数字");
  return std::nullopt;
}

void send_refusal(httplib::Response& res, const Refusal& refusal) {
  send_error(res, refusal.status, refusal.code, refusal.text);
}

void send_state(Call& call, const RoomSnapshot& room, bool observing) {
  send_json(call.res, state_json(room, unix_millis(), observing));
}

bool announce_change(Rooms& rooms, Call& call, const cv::result<Decision>& decision, const std::string& reason) {
  if (!decision) {
    send_internal_error(call.res, decision.error());
    return false;
  }
  if (decision->refusal) {
    send_refusal(call.res, *decision->refusal);
    return false;
  }
  announce(rooms.services.hub, *decision, reason, unix_millis());
  return true;
}

void answer_change(Rooms& rooms, Call& call, const cv::result<Decision>& decision, const std::string& reason) {
  if (!announce_change(rooms, call, decision, reason)) return;
  send_state(call, decision->after, !decision->after.member(call.user().user_id));
}

std::optional<Visit> visit(Rooms& rooms, Call& call, const std::string& code) {
  auto loaded = rooms.store.load(code);
  if (!loaded) {
    send_internal_error(call.res, loaded.error());
    return std::nullopt;
  }
  if (!*loaded) {
    send_refusal(call.res, room_gone());
    return std::nullopt;
  }
  bool member = (*loaded)->member(call.user().user_id) != nullptr;
  if (!member && !call.user().is_admin()) {
    send_refusal(call.res, not_in_room());
    return std::nullopt;
  }
  return Visit{std::move(**loaded), !member};
}

}  // namespace cv::service::team
