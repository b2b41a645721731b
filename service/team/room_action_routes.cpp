/*
 * Handles the room actions that change a stored room and answer its new state. Each handler
 * supplies a rule, and those with a body a decoder as well; act() reads the body, act_on_room()
 * reads the room code and runs the rule inside the store's update, and answer_change() turns the
 * outcome into the reply. The rules get the caller's id from the session, so a body can name a
 * target but not the one who acts.
 */
#include "service/team/room_action_routes.hpp"

#include "service/core/passwords.hpp"
#include "service/core/request.hpp"
#include "service/team/room_json.hpp"

namespace cv::service::team {
namespace {

// Reads the code, then runs the rule on the stored room and answers its state.
template <class Rule>
cv::result<Reply> act_on_room(Rooms& rooms, Call& call, Rule rule) {
  auto code = room_code(call);
  if (!code) return Reply(bad_room_code());
  std::int64_t user = call.user().user_id;
  return answer_change(rooms, call, rooms.store.update(*code, [&](RoomSnapshot& room) { return rule(room, user); }));
}

// The same for actions with a body, which is read first.
template <class Decode, class Rule>
cv::result<Reply> act(Rooms& rooms, Call& call, Decode decode, Rule rule) {
  // With the body read first, a request with both a bad body and a bad room code is answered for
  // its body.
  auto form = read_body(call, decode);
  if (!form) return Reply(bad_input(form.error()));
  return act_on_room(rooms, call, [&](RoomSnapshot& room, std::int64_t user) { return rule(room, user, *form); });
}

// A new password is hashed before the room is locked for the change.
cv::result<SettingsChange> settings_change_from_json(const nlohmann::json& body) {
  auto form = settings_from_json(body);
  if (!form) return cv::fail(form.error());
  // The password has three cases: absent leaves password_hash unset, so the change carries no new
  // password; an empty string clears it; other text is hashed and set.
  if (!form->password) return form->change;
  if (form->password->empty()) {
    // An outer optional that holds an empty inner one: the password is to be changed, and to none.
    // Assigning std::nullopt directly would empty the outer one and read as no change.
    form->change.password_hash = std::optional<std::string>{};
    return form->change;
  }
  // The text goes through room_password_key before hashing, so whatever checks a password against
  // this hash has to apply the same step.
  auto hash = hash_password(room_password_key(*form->password), room_password_cost);
  if (!hash) return cv::fail(hash.error());
  form->change.password_hash = std::optional<std::string>{std::move(*hash)};
  return form->change;
}

cv::result<Reply> mute(Rooms& rooms, Call& call, cv::result<MuteForm> (*decode)(const nlohmann::json&)) {
  return act(rooms, call, decode, [](RoomSnapshot& room, std::int64_t user, const MuteForm& form) {
    // One rule serves both routes: a form that names a user mutes or unmutes that member, one
    // without a user applies to the whole room.
    return form.user_id ? mute_member(room, user, *form.user_id, form.muted) : mute_all(room, user, form.muted);
  });
}

}  // namespace

cv::result<Reply> on_slot(Rooms& rooms, Call& call) {
  // Read once, ahead of the update, and captured by value, so the rule works with one fixed time
  // and needs no clock of its own.
  std::int64_t now = rooms.services.clock.now_ms();
  return act(rooms, call, slot_change_from_json,
             [now](RoomSnapshot& room, std::int64_t user, const SlotChange& change) {
               return change_slot(room, user, change, now);
             });
}

cv::result<Reply> on_slot_role(Rooms& rooms, Call& call) {
  return act(rooms, call, seat_role_from_json, [](RoomSnapshot& room, std::int64_t user, const SeatRoleForm& form) {
    return set_required_role(room, user, form.slot, form.role);
  });
}

cv::result<Reply> on_move_seat(Rooms& rooms, Call& call) {
  return act(rooms, call, move_seat_from_json, [](RoomSnapshot& room, std::int64_t user, const MoveSeatForm& form) {
    return move_seat(room, user, form.slot, form.user_id);
  });
}

// Rounds carry no body: pages send none, so none is read.
cv::result<Reply> on_continue(Rooms& rooms, Call& call) {
  std::int64_t now = rooms.services.clock.now_ms();
  return act_on_room(rooms, call,
                     [now](RoomSnapshot& room, std::int64_t user) { return continue_round(room, user, now); });
}

cv::result<Reply> on_cancel(Rooms& rooms, Call& call) {
  return act_on_room(rooms, call, [](RoomSnapshot& room, std::int64_t user) { return cancel_round(room, user); });
}

cv::result<Reply> on_settings(Rooms& rooms, Call& call) {
  // The decoder is the local one that also hashes, so the rule receives a finished hash and never
  // the plain password.
  return act(rooms, call, settings_change_from_json,
             [](RoomSnapshot& room, std::int64_t user, const SettingsChange& change) {
               return change_settings(room, user, change);
             });
}

cv::result<Reply> on_kick(Rooms& rooms, Call& call) {
  return act(rooms, call, target_user_from_json,
             [](RoomSnapshot& room, std::int64_t user, std::int64_t target) { return kick(room, user, target); });
}

cv::result<Reply> on_mute_all(Rooms& rooms, Call& call) {
  return mute(rooms, call, mute_all_from_json);
}

cv::result<Reply> on_mute_member(Rooms& rooms, Call& call) {
  return mute(rooms, call, mute_member_from_json);
}

}  // namespace cv::service::team
