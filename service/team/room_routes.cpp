/*
 * Handles the requests by which users create, find, enter and leave rooms. A handler reads its
 * input, asks the store, and lets a rule decide on the stored room; whatever changes is then
 * announced to listeners. Two kinds of bad outcome are kept apart: cv::fail carries a failure of
 * the service itself, while a refusal the user should read is an ordinary Reply. Joining is the
 * longest path, because limits, restrictions and the password are checked before the seat is
 * taken, and some of it is checked again at that point.
 */
#include "service/team/room_routes.hpp"

#include "service/core/clock.hpp"
#include "service/core/passwords.hpp"
#include "service/core/request.hpp"
#include "service/moderation/restriction.hpp"
#include "service/team/errors.hpp"
#include "service/team/room_events.hpp"
#include "service/team/room_json.hpp"

namespace cv::service::team {
namespace {

using nlohmann::json;

constexpr int lobby_rooms_listed = 100;

// The wait comes in seconds and goes out as a moment in milliseconds: 30 seconds left means 30 000
// added to the current time.
Refusal password_locked(const Rooms& rooms, std::int64_t wait_seconds) {
  return {429,
          std::string(errors::room_password_locked),
          "密码错误次数过多，房间码已锁定",
          {{"lockedUntilMs", rooms.services.clock.now_ms() + wait_seconds * 1000}}};
}

Refusal password_refused(std::string text) {
  return {403, std::string(errors::room_password), std::move(text)};
}

// Wrong guesses are counted per user and room code together, as in "42:ABC123", so one user's
// mistakes do not lock the room for others.
std::string lock_key(const Call& call, const std::string& code) {
  return std::to_string(call.user().user_id) + ":" + code;
}

// Runs a rule on the stored room of the path; `answer` makes the reply of an allowed change.
template <class Rule, class Answer>
cv::result<Reply> change_room(Rooms& rooms, Call& call, const std::string& reason, Rule rule, Answer answer) {
  // Shared path of leave, disband and goodbye. `answer` runs only after errors and refusals have
  // returned, so it may rely on an allowed decision.
  auto code = room_code(call);
  if (!code) return Reply(bad_room_code());
  auto decision = rooms.store.update(*code, rule);
  auto refused = announce_change(rooms, decision, reason);
  if (!refused) return cv::fail(refused.error());
  if (*refused) return Reply(**refused);
  return answer(*decision);
}

}  // namespace

// Answers {room: Room}; the page reads its code and recommendation mode.
cv::result<Reply> on_create(Rooms& rooms, Call& call) {
  auto form = read_body(call, new_room_from_json);
  if (!form) return Reply(bad_input(form.error()));
  std::int64_t user = call.user().user_id;
  auto current = rooms.store.code_of_member(user);
  if (!current) return cv::fail(current.error());
  // One user sits in one room at a time, so a second room is refused before any hashing is done.
  if (*current) return Reply(already_in_room(**current));
  std::int64_t now = rooms.services.clock.now_ms();
  auto barred = moderation::check_not_barred(rooms.services.db, user, now, moderation::Activity::create_room);
  if (!barred) return cv::fail(barred.error());
  if (*barred) return Reply(**barred);
  if (form->password) {
    // The password is hashed in its room_password_key form. on_join must use the same key and
    // cost, or no guess would ever match.
    auto hash = hash_password(room_password_key(*form->password), room_password_cost);
    if (!hash) return cv::fail(hash.error());
    form->room.password_hash = std::move(*hash);
  }
  form->room.host_user_id = user;
  form->room.created_at = now;
  auto host = rooms.store.newcomer(user, now);
  if (!host) return cv::fail(host.error());
  auto created = rooms.store.create(std::move(form->room), std::move(*host), draw_room_code);
  if (!created) return cv::fail(created.error());
  // Answers from the stored snapshot, since form->room has been moved from and never had the id
  // and code.
  return Reply({{"room", to_json(created->room)}});
}

// {rooms: LobbyRoom list, myRoom: LobbyRoom of the caller's room or null}. The caller's own
// room is listed even when it is not public.
cv::result<Reply> on_lobby(Rooms& rooms, Call& call) {
  std::int64_t user = call.user().user_id;
  auto listed = rooms.store.lobby(user, lobby_rooms_listed);
  if (!listed) return cv::fail(listed.error());
  json out = {{"rooms", json::array()}, {"myRoom", nullptr}};
  for (const auto& room : *listed) {
    json entry = lobby_json(room, user);
    // Copies the entry before the next line moves it into the list; the other way round myRoom
    // would receive an emptied value.
    if (room.member(user)) out["myRoom"] = entry;
    out["rooms"].push_back(std::move(entry));
  }
  return Reply(out);
}

// An unknown code is an answer, not a failure: {exists: false}.
cv::result<Reply> on_join_check(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return Reply(bad_room_code());
  std::int64_t now = rooms.services.clock.now_seconds();
  std::string user_key = std::to_string(call.user().user_id);
  if (auto wait = rooms.join_checks.wait(user_key, now)) return Reply(retry_after(wait));
  // Noted before the room is looked up, so that asking for unknown codes uses up the allowance
  // too.
  rooms.join_checks.note(user_key, now);
  auto loaded = rooms.store.load(*code);
  if (!loaded) return cv::fail(loaded.error());
  if (!*loaded) return Reply({{"exists", false}});
  const RoomSnapshot& room = **loaded;
  json check = {{"exists", true},
                {"joined", room.member(call.user().user_id) != nullptr},
                {"joinLocked", room.room.join_locked},
                {"full", !free_seat(room)},
                {"hasPassword", room.room.password_hash.has_value()},
                {"name", room.room.name}};
  // A lock does not refuse the check; it only adds the time at which the user may try again.
  if (auto locked = rooms.wrong_passwords.wait(lock_key(call, *code), now)) {
    check["lockedUntilMs"] = rooms.services.clock.now_ms() + locked * 1000;
  }
  return Reply(check);
}

// Checks the password outside the database lock (it takes milliseconds); the seat is then
// taken only if the password is still the one checked.
cv::result<Reply> on_join(Rooms& rooms, Call& call) {
  std::int64_t now = rooms.services.clock.now_seconds();
  std::int64_t user = call.user().user_id;
  if (auto wait = rooms.joins.wait(std::to_string(user), now)) return Reply(retry_after(wait));
  // Counted before the body is read, so malformed requests count as joins as well.
  rooms.joins.note(std::to_string(user), now);
  auto form = read_body(call, join_from_json);
  if (!form) return Reply(bad_input(form.error()));
  if (!valid_room_code(form->code)) return Reply(bad_room_code());
  auto loaded = rooms.store.load(form->code);
  if (!loaded) return cv::fail(loaded.error());
  if (!*loaded) return Reply(room_gone());
  // Has to precede the code_of_member test, which would otherwise refuse a member for already
  // being in this very room. A repeated join therefore just returns the state.
  if ((*loaded)->member(user)) return state_reply(rooms, **loaded, false);
  auto current = rooms.store.code_of_member(user);
  if (!current) return cv::fail(current.error());
  if (*current) return Reply(already_in_room(**current));
  auto barred = moderation::check_not_barred(rooms.services.db, user, rooms.services.clock.now_ms(),
                                             moderation::Activity::join_room);
  if (!barred) return cv::fail(barred.error());
  if (*barred) return Reply(**barred);
  std::string key = lock_key(call, form->code);
  if (auto locked = rooms.wrong_passwords.wait(key, now)) return Reply(password_locked(rooms, locked));
  // admit seats the newcomer in the room it is given, so the early test runs on a copy that is
  // then dropped.
  RoomSnapshot probe = **loaded;
  auto newcomer = rooms.store.newcomer(user, rooms.services.clock.now_ms());
  if (!newcomer) return cv::fail(newcomer.error());
  // Locked and full rooms say so before any password is tried.
  if (auto refused = admit(probe, *newcomer)) return Reply(*refused);
  // A reference into `loaded`, which stays alive until the seat call below has compared against
  // it.
  const auto& hash = (*loaded)->room.password_hash;
  if (hash) {
    // Returns before the wrong guess is noted, so a join without a password costs no attempt.
    if (!form->password) return Reply(password_refused("该房间需要密码"));
    if (!password_matches(*hash, room_password_key(*form->password), room_password_cost)) {
      rooms.wrong_passwords.note(key, now);
      // Asks again after noting, so that the guess which reaches the limit is already answered
      // with the lock.
      if (auto locked = rooms.wrong_passwords.wait(key, now)) return Reply(password_locked(rooms, locked));
      return Reply(password_refused("房间密码错误"));
    }
  }
  // The user may have entered another room since code_of_member was asked, so the store gets the
  // means to refuse with the same reply.
  RoomStore::Seat seat{user, [](const std::string& elsewhere) { return already_in_room(elsewhere); }};
  return answer_change(rooms, call, rooms.store.seat(form->code, seat, [&](RoomSnapshot& room) -> Verdict {
    // The guess was checked against the hash loaded earlier. If a password was set, replaced or
    // removed since, that check says nothing about the room now, and the user has to try again.
    if (room.room.password_hash != hash) {
      return Refusal{409, std::string(errors::room_password_changed), "房间密码刚刚更改，请重试"};
    }
    // Repeated on the stored room, because the last seat may have gone or the host may have locked
    // the room since the probe.
    return admit(room, *newcomer);
  }));
}

cv::result<Reply> on_state(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return Reply(bad_room_code());
  auto seen = visit(rooms, call, *code);
  if (!seen) return cv::fail(seen.error());
  if (seen->refusal) return Reply(*seen->refusal);
  return state_reply(rooms, *seen->room, seen->observing);
}

// Answers {dissolved}: whether the leave closed the room.
cv::result<Reply> on_leave(Rooms& rooms, Call& call) {
  std::int64_t user = call.user().user_id;
  return change_room(
      rooms, call, "left", [user](RoomSnapshot& room) { return leave(room, user); },
      [](const Decision& done) {
        return Reply({{"dissolved", done.after.room.closed}});
      });
}

cv::result<Reply> on_disband(Rooms& rooms, Call& call) {
  const Caller& caller = call.user();
  return change_room(
      rooms, call, "dissolved",
      [&caller](RoomSnapshot& room) { return disband(room, caller.user_id, caller.is_admin()); },
      [](const Decision&) { return Reply::ok(); });
}

// The member keeps the seat: say_goodbye only sets the mark, yet it is announced with the same
// reason as a real leave.
cv::result<Reply> on_goodbye(Rooms& rooms, Call& call) {
  std::int64_t user = call.user().user_id;
  return change_room(
      rooms, call, "left", [user](RoomSnapshot& room) { return say_goodbye(room, user); },
      [](const Decision&) { return Reply::ok(); });
}

// "seen" for every beat; "presence" when the page's visibility changed; a fresh state when the
// member was away, since the away mark is part of the state.
cv::result<Reply> on_heartbeat(Rooms& rooms, Call& call) {
  auto code = room_code(call);
  if (!code) return Reply(bad_room_code());
  auto loaded = rooms.store.load(*code);
  if (!loaded) return cv::fail(loaded.error());
  if (!*loaded) return Reply(room_gone());
  std::int64_t user = call.user().user_id;
  std::int64_t room_id = (*loaded)->room.id;
  bool visible = flag_param(call, "visible", true);
  bool ingame = flag_param(call, "ingame", false);
  std::int64_t now = rooms.services.clock.now_ms();
  // Gives the member as it was before this beat, and the comparisons below need those old values
  // to see what changed.
  auto before = rooms.store.beat(room_id, user, visible, ingame, now);
  if (!before) return cv::fail(before.error());
  if (!*before) return Reply(not_in_room());
  std::string id = std::to_string(user);
  std::string seen_at = iso_utc_millis(now);
  publish(rooms.services.hub, room_id, "seen", {{"userId", id}, {"seenAt", seen_at}, {"ingame", ingame}});
  if ((*before)->visible != visible) {
    publish(rooms.services.hub, room_id, "presence",
            {{"userId", id}, {"online", true}, {"hidden", !visible}, {"seenAt", seen_at}});
  }
  // The same test as the away mark in to_json. After 80 000 ms of silence others saw this member
  // as away and need a full state; after 60 000 ms the "seen" event is enough.
  if ((*before)->gone || now - (*before)->last_seen_at > presence_stale_ms) {
    // The rule changes nothing and allows it; the update serves to obtain a decision to announce.
    // If it fails, the beat is stored all the same, so the reply stays ok.
    auto touched = rooms.store.update(*code, [](RoomSnapshot&) { return Verdict{}; });
    if (touched && !touched->refusal) announce(rooms.services.hub, *touched, "left", now);
  }
  return Reply({{"ok", true}, {"serverNow", seen_at}});
}

}  // namespace cv::service::team
