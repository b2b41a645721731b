// The room actions that answer the room's new state: seats, rounds, settings and kicks.
#include "service/core/clock.hpp"
#include "service/core/request.hpp"
#include "service/team/room_json.hpp"
#include "service/team/room_passwords.hpp"
#include "service/team/rooms.hpp"

namespace cv::service::team {
namespace {

// Reads the code, then runs the rule on the stored room and answers its state.
template <class Rule>
void act_on_room(Rooms& rooms, Call& call, Rule rule) {
  auto code = room_code(call);
  if (!code) return;
  std::int64_t user = call.user().user_id;
  answer_change(rooms, call, rooms.store.update(*code, [&](RoomSnapshot& room) { return rule(room, user); }));
}

// The same for actions with a body, which is read first.
template <class Decode, class Rule>
void act(Rooms& rooms, Call& call, Decode decode, Rule rule) {
  auto form = read_body(call.req, decode);
  if (!form) return send_bad_body(call.res, form.error());
  act_on_room(rooms, call, [&](RoomSnapshot& room, std::int64_t user) { return rule(room, user, *form); });
}

void on_slot(Rooms& rooms, Call& call) {
  act(rooms, call, slot_change_from_json,
      [](RoomSnapshot& room, std::int64_t user, const SlotChange& change) {
        return change_slot(room, user, change, unix_millis());
      });
}

void on_slot_role(Rooms& rooms, Call& call) {
  act(rooms, call, seat_role_from_json, [](RoomSnapshot& room, std::int64_t user, const SeatRoleForm& form) {
    return set_required_role(room, user, form.slot, form.role);
  });
}

// {slot} moves the caller; {slot, userId} is the host moving someone.
void on_move_seat(Rooms& rooms, Call& call) {
  act(rooms, call, move_seat_from_json, [](RoomSnapshot& room, std::int64_t user, const MoveSeatForm& form) {
    return move_seat(room, user, form.slot, form.user_id);
  });
}

// Rounds carry no body: pages send none, so none is read.
void on_continue(Rooms& rooms, Call& call) {
  act_on_room(rooms, call, [](RoomSnapshot& room, std::int64_t user) { return continue_round(room, user, unix_millis()); });
}

void on_cancel(Rooms& rooms, Call& call) {
  act_on_room(rooms, call, [](RoomSnapshot& room, std::int64_t user) { return cancel_round(room, user); });
}

void on_kick(Rooms& rooms, Call& call) {
  act(rooms, call, target_user_from_json,
      [](RoomSnapshot& room, std::int64_t user, std::int64_t target) { return kick(room, user, target); });
}

void on_mute(Rooms& rooms, Call& call, cv::result<MuteForm> (*decode)(const nlohmann::json&)) {
  act(rooms, call, decode, [](RoomSnapshot& room, std::int64_t user, const MuteForm& form) {
    return form.user_id ? mute_member(room, user, *form.user_id, form.muted) : mute_all(room, user, form.muted);
  });
}

// A new password is hashed before the room is locked for the change.
void on_settings(Rooms& rooms, Call& call) {
  act(rooms, call,
      [](const nlohmann::json& body) -> cv::result<SettingsChange> {
        auto form = settings_from_json(body);
        if (!form) return cv::fail(form.error());
        if (!form->password) return form->change;
        if (form->password->empty()) {
          form->change.password_hash = std::optional<std::string>{};
          return form->change;
        }
        auto hash = hash_room_password(*form->password);
        if (!hash) return cv::fail(hash.error());
        form->change.password_hash = std::optional<std::string>{std::move(*hash)};
        return form->change;
      },
      [](RoomSnapshot& room, std::int64_t user, const SettingsChange& change) {
        return change_settings(room, user, change);
      });
}

}  // namespace

void register_room_action_routes(Router& router, std::shared_ptr<Rooms> rooms) {
  auto handle = [&rooms](RoomHandler handler) { return with_rooms(rooms, handler); };
  router.post("/api/team/rooms/([^/]+)/slot", Access::user, handle(on_slot));
  router.post("/api/team/rooms/([^/]+)/slot-role", Access::user, handle(on_slot_role));
  router.post("/api/team/rooms/([^/]+)/move-seat", Access::user, handle(on_move_seat));
  router.post("/api/team/rooms/([^/]+)/continue", Access::user, handle(on_continue));
  router.post("/api/team/rooms/([^/]+)/cancel", Access::user, handle(on_cancel));
  router.post("/api/team/rooms/([^/]+)/settings", Access::user, handle(on_settings));
  router.post("/api/team/rooms/([^/]+)/kick", Access::user, handle(on_kick));
  router.post("/api/team/rooms/([^/]+)/chat-mute", Access::user,
              [rooms](Call& call) { on_mute(*rooms, call, mute_all_from_json); });
  router.post("/api/team/rooms/([^/]+)/member-mute", Access::user,
              [rooms](Call& call) { on_mute(*rooms, call, mute_member_from_json); });
}

}  // namespace cv::service::team
