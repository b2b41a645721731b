/*
 * Shared steps for the room handlers: reading and drawing codes, answering a state, announcing a
 * change and deciding who may look into a room. A Decision flows from the rules through
 * announce_change to the stream, and answer_change adds the reply. A failure travels as a failed
 * result, while a refusal sits inside a successful one, so callers check both.
 */
#include "service/team/rooms.hpp"

#include <sodium.h>

#include "service/team/errors.hpp"
#include "service/team/room_events.hpp"
#include "service/team/room_json.hpp"

namespace cv::service::team {

std::optional<std::string> room_code(const Call& call) {
  std::string code = call.param(1);
  if (valid_room_code(code)) return code;
  return std::nullopt;
}

Refusal bad_room_code() {
  return {400, std::string(errors::room_code_invalid), "房间码须为 6 位大写字母或数字"};
}

std::string draw_room_code() {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string code(6, ' ');
  // sizeof counts the closing NUL, so 37 - 1 = 36 and the index runs from 0 to 35. Nothing here
  // checks whether an open room already has the code.
  for (char& c : code) c = alphabet[randombytes_uniform(sizeof alphabet - 1)];
  return code;
}

Refusal already_in_room(const std::string& code) {
  return {409, std::string(errors::room_already_in_room), "你已在另一个房间中，已为你切回该房间", {{"roomCode", code}}};
}

Reply state_reply(const Rooms& rooms, const RoomSnapshot& room, bool observing) {
  return Reply(state_json(room, rooms.services.clock.now_ms(), observing));
}

cv::result<Verdict> announce_change(Rooms& rooms, const cv::result<Decision>& decision, const std::string& reason) {
  if (!decision) return cv::fail(decision.error());
  // A refused decision changed nothing, so members hear nothing; an empty Verdict means the change
  // was announced.
  if (decision->refusal) return decision->refusal;
  announce(rooms.services.hub, *decision, reason, rooms.services.clock.now_ms());
  return Verdict{};
}

cv::result<Reply> answer_change(Rooms& rooms, const Call& call, const cv::result<Decision>& decision,
                                const std::string& reason) {
  auto refused = announce_change(rooms, decision, reason);
  if (!refused) return cv::fail(refused.error());
  if (*refused) return Reply(**refused);
  // Membership is read from the state after the change, so a caller who is not a member by then
  // gets the observer's form.
  return state_reply(rooms, decision->after, !decision->after.member(call.user().user_id));
}

cv::result<Visit> visit(Rooms& rooms, const Call& call, const std::string& code) {
  auto loaded = rooms.store.load(code);
  if (!loaded) return cv::fail(loaded.error());
  // The outer result tells of a failed load, the inner optional of no such room.
  if (!*loaded) return Visit{std::nullopt, false, room_gone()};
  bool member = (*loaded)->member(call.user().user_id) != nullptr;
  if (!member && !call.user().is_admin()) return Visit{std::nullopt, false, not_in_room()};
  // Only an administrator gets this far without being a member, so !member means observing.
  return Visit{std::move(**loaded), !member, std::nullopt};
}

}  // namespace cv::service::team
