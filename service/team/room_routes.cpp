// Rooms coming and going: create, lobby, code check, join, read, leave, goodbye, disband and
// the heartbeat.
#include <sodium.h>

#include "service/core/clock.hpp"
#include "service/core/json_reply.hpp"
#include "service/core/request.hpp"
#include "service/team/room_events.hpp"
#include "service/team/room_json.hpp"
#include "service/team/room_passwords.hpp"
#include "service/team/rooms.hpp"

namespace cv::service::team {
namespace {

using nlohmann::json;

constexpr int lobby_rooms_listed = 100;

std::string draw_room_code() {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string code(6, ' ');
  for (char& c : code) c = alphabet[randombytes_uniform(sizeof alphabet - 1)];
  return code;
}

// {error, code, roomCode}: the page goes to the room the user is already in.
void send_already_in_room(httplib::Response& res, const std::string& code) {
  send_json(res, {{"error", "你已在另一个房间中，已为你切回该房间"}, {"code", "ROOM_ALREADY_IN_ROOM"}, {"roomCode", code}},
            409);
}

void send_password_locked(httplib::Response& res, std::int64_t wait_seconds) {
  send_json(res,
            {{"error", "密码错误次数过多，房间码已锁定"},
             {"code", "ROOM_PASSWORD_LOCKED"},
             {"lockedUntilMs", unix_millis() + wait_seconds * 1000}},
            429);
}

std::string lock_key(const Call& call, const std::string& code) { return std::to_string(call.user().user_id) + ":" + code; }

// Answers {room: Room}; the page reads its code and recommendation mode.
void on_create(Rooms& rooms, Call& call) {
  auto form = read_body(call.req, new_room_from_json);
  if (!form) return send_bad_body(call.res, form.error());
  std::int64_t user = call.user().user_id;
  auto current = rooms.store.code_of_member(user);
  if (!current) return send_internal_error(call.res, current.error());
  if (*current) return send_already_in_room(call.res, **current);
  if (form->password) {
    auto hash = hash_room_password(*form->password);
    if (!hash) return send_internal_error(call.res, hash.error());
    form->room.password_hash = std::move(*hash);
  }
  std::int64_t now = unix_millis();
  form->room.host_user_id = user;
  form->room.created_at = now;
  auto host = rooms.store.newcomer(user, now);
  if (!host) return send_internal_error(call.res, host.error());
  auto created = rooms.store.create(std::move(form->room), std::move(*host), draw_room_code);
  if (!created) return send_internal_error(call.res, created.error());
  send_json(call.res, {{"room", to_json(created->room)}});
}

// {rooms: LobbyRoom list, myRoom: LobbyRoom of the caller's room or null}. The caller's own
// room is listed even when it is not public.
void on_lobby(Rooms& rooms, Call& call) {
  std::int64_t user = call.user().user_id;
  auto listed = rooms.store.lobby(user, lobby_rooms_listed);
  if (!listed) return send_internal_error(call.res, listed.error());
  json out = {{"rooms", json::array()}, {"myRoom", nullptr}};
  for (const auto& room : *listed) {
    json entry = lobby_json(room, user);
    if (room.member(user)) out["myRoom"] = entry;
    out["rooms"].push_back(std::move(entry));
  }
  send_json(call.res, out);
}

// An unknown code is an answer, not a failure: {exists: false}.
void on_join_check(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return;
  std::int64_t now = unix_seconds();
  std::string user_key = std::to_string(call.user().user_id);
  if (auto wait = rooms.join_checks.wait(user_key, now)) return send_retry_after(call.res, wait);
  rooms.join_checks.note(user_key, now);
  auto loaded = rooms.store.load(*code);
  if (!loaded) return send_internal_error(call.res, loaded.error());
  if (!*loaded) return send_json(call.res, {{"exists", false}});
  const RoomSnapshot& room = **loaded;
  json check = {{"exists", true},
                {"joined", room.member(call.user().user_id) != nullptr},
                {"joinLocked", room.room.join_locked},
                {"full", !free_seat(room)},
                {"hasPassword", room.room.password_hash.has_value()},
                {"name", room.room.name}};
  if (auto locked = rooms.wrong_passwords.wait(lock_key(call, *code), now)) {
    check["lockedUntilMs"] = unix_millis() + locked * 1000;
  }
  send_json(call.res, check);
}

// Checks the password outside the database lock (it takes milliseconds); the seat is then
// taken only if the password is still the one checked.
void on_join(Rooms& rooms, Call& call) {
  std::int64_t now = unix_seconds();
  std::int64_t user = call.user().user_id;
  if (auto wait = rooms.joins.wait(std::to_string(user), now)) return send_retry_after(call.res, wait);
  rooms.joins.note(std::to_string(user), now);
  auto form = read_body(call.req, join_from_json);
  if (!form) return send_bad_body(call.res, form.error());
  if (!valid_room_code(form->code)) return send_error(call.res, 400, "ROOM_CODE_INVALID", "房间码须为 6 位大写字母或数字");
  auto loaded = rooms.store.load(form->code);
  if (!loaded) return send_internal_error(call.res, loaded.error());
  if (!*loaded) return send_refusal(call.res, room_gone());
  if ((*loaded)->member(user)) return send_state(call, **loaded, false);
  auto current = rooms.store.code_of_member(user);
  if (!current) return send_internal_error(call.res, current.error());
  if (*current) return send_already_in_room(call.res, **current);
  std::string key = lock_key(call, form->code);
  if (auto locked = rooms.wrong_passwords.wait(key, now)) return send_password_locked(call.res, locked);
  RoomSnapshot probe = **loaded;
  auto newcomer = rooms.store.newcomer(user, unix_millis());
  if (!newcomer) return send_internal_error(call.res, newcomer.error());
  // Locked and full rooms say so before any password is tried.
  if (auto refused = admit(probe, *newcomer)) return send_refusal(call.res, *refused);
  const auto& hash = (*loaded)->room.password_hash;
  if (hash) {
    if (!form->password) return send_error(call.res, 403, "ROOM_PASSWORD", "该房间需要密码");
    if (!room_password_matches(*hash, *form->password)) {
      rooms.wrong_passwords.note(key, now);
      if (auto locked = rooms.wrong_passwords.wait(key, now)) return send_password_locked(call.res, locked);
      return send_error(call.res, 403, "ROOM_PASSWORD", "房间密码错误");
    }
  }
  answer_change(rooms, call, rooms.store.update(form->code, [&](RoomSnapshot& room) -> Verdict {
    if (room.room.password_hash != hash) return Refusal{409, "ROOM_PASSWORD_CHANGED", "房间密码刚刚更改，请重试"};
    return admit(room, *newcomer);
  }));
}

void on_state(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return;
  if (auto seen = visit(rooms, call, *code)) send_state(call, seen->room, seen->observing);
}

// The host's leave closes the room for everyone. Answers {dissolved}.
void on_leave(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return;
  std::int64_t user = call.user().user_id;
  auto decision = rooms.store.update(*code, [user](RoomSnapshot& room) -> Verdict {
    if (!room.member(user)) return not_in_room();
    if (room.room.host_user_id == user) room.room.closed = true;
    std::erase_if(room.members, [user](const Member& m) { return m.user_id == user; });
    return std::nullopt;
  });
  if (announce_change(rooms, call, decision, "left")) send_json(call.res, {{"dissolved", decision->after.room.closed}});
}

// The host or an administrator.
void on_disband(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return;
  const Caller& caller = call.user();
  auto decision = rooms.store.update(*code, [&caller](RoomSnapshot& room) -> Verdict {
    if (room.room.host_user_id != caller.user_id && !caller.is_admin()) {
      return Refusal{403, "ROOM_HOST_ONLY", "只有房主或管理员可以解散房间"};
    }
    room.room.closed = true;
    return std::nullopt;
  });
  if (announce_change(rooms, call, decision, "dissolved")) send_json(call.res, {{"ok", true}});
}

// The application quits: the member stays seated but is away until its next heartbeat.
void on_goodbye(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return;
  std::int64_t user = call.user().user_id;
  auto decision = rooms.store.update(*code, [user](RoomSnapshot& room) -> Verdict {
    Member* me = room.member(user);
    if (!me) return not_in_room();
    me->gone = true;
    return std::nullopt;
  });
  if (announce_change(rooms, call, decision, "left")) send_json(call.res, {{"ok", true}});
}

bool flag(const httplib::Request& req, const char* name, bool otherwise) {
  if (!req.has_param(name)) return otherwise;
  return req.get_param_value(name) == "1";
}

// "seen" for every beat; "presence" when the page's visibility changed; a fresh state when the
// member was away, since the away mark is part of the state.
void on_heartbeat(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return;
  auto loaded = rooms.store.load(*code);
  if (!loaded) return send_internal_error(call.res, loaded.error());
  if (!*loaded) return send_refusal(call.res, room_gone());
  std::int64_t user = call.user().user_id;
  std::int64_t room_id = (*loaded)->room.id;
  bool visible = flag(call.req, "visible", true);
  bool ingame = flag(call.req, "ingame", false);
  std::int64_t now = unix_millis();
  auto before = rooms.store.beat(room_id, user, visible, ingame, now);
  if (!before) return send_internal_error(call.res, before.error());
  if (!*before) return send_refusal(call.res, not_in_room());
  std::string id = std::to_string(user);
  std::string seen_at = iso_utc_millis(now);
  publish(rooms.services.hub, room_id, "seen", {{"userId", id}, {"seenAt", seen_at}, {"ingame", ingame}});
  if ((*before)->visible != visible) {
    publish(rooms.services.hub, room_id, "presence",
            {{"userId", id}, {"online", true}, {"hidden", !visible}, {"seenAt", seen_at}});
  }
  if ((*before)->gone || now - (*before)->last_seen_at > presence_stale_ms) {
    auto touched = rooms.store.update(*code, [](RoomSnapshot&) { return Verdict{}; });
    if (touched && !touched->refusal) announce(rooms.services.hub, *touched, "left", now);
  }
  send_json(call.res, {{"ok", true}, {"serverNow", seen_at}});
}

}  // namespace

void register_room_routes(Router& router, std::shared_ptr<Rooms> rooms) {
  auto handle = [&rooms](RoomHandler handler) { return with_rooms(rooms, handler); };
  router.get("/api/team/lobby", Access::user, handle(on_lobby));
  router.post("/api/team/rooms", Access::user, handle(on_create));
  router.post("/api/team/rooms/join", Access::user, handle(on_join));
  router.get("/api/team/rooms/([^/]+)/join-check", Access::user, handle(on_join_check));
  router.get("/api/team/rooms/([^/]+)", Access::user, handle(on_state));
  router.post("/api/team/rooms/([^/]+)/leave", Access::user, handle(on_leave));
  router.post("/api/team/rooms/([^/]+)/disband", Access::user, handle(on_disband));
  router.post("/api/team/rooms/([^/]+)/goodbye", Access::user, handle(on_goodbye));
  router.post("/api/team/rooms/([^/]+)/heartbeat", Access::user, handle(on_heartbeat));
}

}  // namespace cv::service::team
