/*
 * Brings friends together in rooms in two ways: the caller invites friends into a room, either the
 * current one or a squad room opened for the purpose, or a user knocks and the host decides.
 * Refusals travel as ordinary replies, while cv::fail is kept for calls that went wrong. Knocks
 * live in social.knocks under room id and user id, and resolving one needs it to be still waiting
 * there. Handlers do not undo earlier steps when a later one fails, so the checks come before the
 * writes.
 */
#include "service/social/room_routes.hpp"

#include <algorithm>

#include "service/core/request.hpp"
#include "service/social/errors.hpp"
#include "service/social/friendship_id.hpp"
#include "service/social/social_json.hpp"
#include "service/social/social_rules.hpp"
#include "service/team/errors.hpp"
#include "service/team/room_events.hpp"
#include "service/team/room_json.hpp"
#include "service/team/rooms.hpp"

namespace cv::service::social {
namespace {

using nlohmann::json;

// A squad room without a name of its own.
constexpr const char* unnamed_room = "未命名房间";

// The invitation stays in the friend's bell with a join button; the frame tells the open pages.
cv::status invite(Social& social, const Person& from, std::int64_t to, const std::string& code) {
  json data = {{"action", "join"}, {"code", code}, {"userId", std::to_string(from.id)}, {"name", from.name}};
  team::NewNotification item{"friend_invite", from.name + " 邀请你组队", "房间 " + code, "/team/" + code, data.dump()};
  // Stored before the frame is sent, so pages are told only of an invitation that exists; if
  // storing fails, no frame goes out.
  auto stored = social.notifications.add(to, item, social.services.clock.now_ms());
  if (!stored) return cv::fail(stored.error());
  tell(social, to, "friend_invite", {{"from", user_ref_json(from)}, {"room", code}});
  return cv::ok();
}

// The open room the user sits in.
cv::result<std::optional<team::RoomSnapshot>> room_of(Social& social, std::int64_t user) {
  auto code = social.rooms.code_of_member(user);
  if (!code) return cv::fail(code.error());
  // An empty answer means no membership, and load() can also come back empty if the room is gone
  // by then, so callers test the optional once for both.
  if (!*code) return std::optional<team::RoomSnapshot>{};
  return social.rooms.load(**code);
}

struct SquadForm {
  std::vector<std::string> friendship_ids;  // without repeats
  json room;                                // the new room as the room routes read it
};

// Turns the request into distinct friendship ids and a complete room body. Only the shape is
// checked here; squad_friends judges the number of ids and whom they name.
cv::result<SquadForm> squad_from_json(const json& body) {
  auto era = trimmed_text_field(body, "era");
  auto name = optional_field(body, "name", trimmed_text_field);
  if (auto problem = first_error(era, name)) return cv::fail(*problem);
  if (!has_field(body, "friendshipIds") || !body["friendshipIds"].is_array()) {
    return cv::fail("friendshipIds 须为列表");
  }
  SquadForm form;
  for (const auto& id : body["friendshipIds"]) {
    if (!id.is_string()) return cv::fail("好友关系 ID 须为文本");
    std::string text = id.get<std::string>();
    // Repeats are dropped and the first order kept: ["a", "b", "a"] becomes a, b. The size check
    // then counts two, and nobody is invited twice through the same id.
    if (std::find(form.friendship_ids.begin(), form.friendship_ids.end(), text) == form.friendship_ids.end()) {
      form.friendship_ids.push_back(std::move(text));
    }
  }
  // A missing name and an empty one both end up as the default name.
  std::string room_name = name->value_or("");
  // Written as a request body so that new_room_from_json reads it like any other new room. The
  // caller chooses only the name and era; kind, privacy and the join lock are fixed here.
  form.room = {{"name", room_name.empty() ? unnamed_room : room_name},
               {"era", *era},
               {"kind", "starchart"},
               {"isPublic", false},
               {"lockJoin", false}};
  return form;
}

// The caller's friends the squad names, or why not.
struct SquadFriends {
  std::vector<std::int64_t> ids;
  Verdict refusal;
};

cv::result<SquadFriends> squad_friends(Social& social, std::int64_t me, const std::vector<std::string>& ids) {
  // The size is judged first, so an oversized list costs no lookups.
  if (auto refused = check_squad_size(ids.size())) return SquadFriends{{}, refused};
  SquadFriends out;
  for (const auto& id : ids) {
    if (!valid_friendship_id(id)) return SquadFriends{{}, bad_friendship_id()};
    auto found = social.friends.find(id);
    if (!found) return cv::fail(found.error());
    // An unknown friendship, somebody else's and one not yet accepted get the same refusal, so the
    // caller cannot tell them apart. A single bad id refuses the whole squad, which happens before
    // any room is created.
    if (!*found || !(*found)->has(me) || !(*found)->accepted()) return SquadFriends{{}, friend_not_found()};
    out.ids.push_back((*found)->other(me));
  }
  return out;
}

json resolved(bool ok, const std::string& reason = "") {
  return {{"ok", ok}, {"reason", reason}};
}

// Seats the knocker in the host's room; the refusal's text when that cannot be.
cv::result<Verdict> let_in(Social& social, const std::string& code, std::int64_t knocker) {
  std::int64_t now = social.services.clock.now_ms();
  auto newcomer = social.rooms.newcomer(knocker, now);
  if (!newcomer) return cv::fail(newcomer.error());
  // This refusal is for a knocker who already sits in another room. It is worded for the host, who
  // reads it as the reason in the reply to the resolve request.
  team::RoomStore::Seat seat{knocker, [](const std::string&) {
                               return Refusal{409, std::string(team::errors::room_already_in_room), "对方已在其他房间"};
                             }};
  // The decision is made on the room that seat() hands over, not on the snapshot the handler
  // loaded earlier, which may be out of date by now.
  auto decision = social.rooms.seat(code, seat, [&](team::RoomSnapshot& room) { return team::admit(room, *newcomer); });
  if (!decision) return cv::fail(decision.error());
  if (decision->refusal) return decision->refusal;
  team::announce(social.services.hub, *decision, "kicked", now);
  return Verdict{};
}

}  // namespace

// {code}: the caller's room, which the friend is invited into.
cv::result<Reply> on_invite(Social& social, Call& call) {
  auto found = friendship_of(social, call);
  if (!found) return cv::fail(found.error());
  if (found->refusal) return Reply(*found->refusal);
  std::int64_t me = call.user().user_id;
  // Keyed by the caller and drawn from the same invites_sent as on_squad. The turn is not given
  // back if a later check refuses the invitation.
  if (auto refused = take_turn(social, social.invites_sent, std::to_string(me))) return Reply(*refused);
  auto room = room_of(social, me);
  if (!room) return cv::fail(room.error());
  if (!*room) return Reply(Refusal{409, std::string(errors::friend_not_in_room), "你还没有在房间中"});
  std::int64_t mate = found->friendship.other(me);
  if ((*room)->member(mate)) {
    return Reply(Refusal{409, std::string(errors::friend_already_in_room), "好友已在你的房间中"});
  }
  auto person = social.friends.person(me);
  if (!person) return cv::fail(person.error());
  // The session names a user without a person record, so there is no name to invite with and the
  // caller is answered as not signed in.
  if (!*person) return Reply(status_refusal(401));
  if (auto sent = invite(social, **person, mate, (*room)->room.code); !sent) return cv::fail(sent.error());
  return Reply({{"code", (*room)->room.code}});
}

// {code, invited, failed}: names of the friends invited, and of those who were not online.
cv::result<Reply> on_squad(Social& social, Call& call) {
  auto form = read_body(call, squad_from_json);
  if (!form) return Reply(bad_input(form.error()));
  std::int64_t me = call.user().user_id;
  auto mates = squad_friends(social, me, form->friendship_ids);
  if (!mates) return cv::fail(mates.error());
  if (mates->refusal) return Reply(*mates->refusal);
  auto room_form = team::new_room_from_json(form->room);
  if (!room_form) return Reply(bad_input(room_form.error()));
  auto current = social.rooms.code_of_member(me);
  if (!current) return cv::fail(current.error());
  // Checked before a turn is taken or a room created, since a squad opens a new room and the
  // caller must not be sitting in one.
  if (*current) return Reply(team::already_in_room(**current));
  // One turn covers the whole squad, however many friends it names, and a form refused above costs
  // none.
  if (auto refused = take_turn(social, social.invites_sent, std::to_string(me))) return Reply(*refused);
  std::int64_t now = social.services.clock.now_ms();
  // The host and creation time come from the session and the clock, never from the request body.
  room_form->room.host_user_id = me;
  room_form->room.created_at = now;
  auto host = social.rooms.newcomer(me, now);
  if (!host) return cv::fail(host.error());
  auto created = social.rooms.create(std::move(room_form->room), std::move(*host), team::draw_room_code);
  if (!created) return cv::fail(created.error());
  auto person = social.friends.person(me);
  if (!person) return cv::fail(person.error());
  json invited = json::array(), failed = json::array();
  for (std::int64_t mate : mates->ids) {
    auto friend_person = social.friends.person(mate);
    if (!friend_person) return cv::fail(friend_person.error());
    // A friend without a person record appears in neither list. If the caller has none, both lists
    // stay empty and the reply still carries the new room's code.
    if (!*friend_person || !*person) continue;
    // Friends who are offline get no stored invitation, only a place in the failed list: with Ann
    // online and Bob not, the reply has invited [Ann] and failed [Bob].
    if (!social.presence.online(mate)) {
      failed.push_back((*friend_person)->name);
      continue;
    }
    if (auto sent = invite(social, **person, mate, created->room.code); !sent) return cv::fail(sent.error());
    invited.push_back((*friend_person)->name);
  }
  return Reply({{"code", created->room.code}, {"invited", std::move(invited)}, {"failed", std::move(failed)}});
}

// The host hears of the knock once while it waits.
cv::result<Reply> on_knock(Social& social, Call& call) {
  auto code = team::room_code(call);
  if (!code) return Reply(team::bad_room_code());
  std::int64_t me = call.user().user_id;
  if (auto refused = take_turn(social, social.knocks_sent, std::to_string(me))) return Reply(*refused);
  auto room = social.rooms.load(*code);
  if (!room) return cv::fail(room.error());
  if (!*room) return Reply(team::room_gone());
  auto friends = social.friends.friend_ids(me);
  if (!friends) return cv::fail(friends.error());
  const auto& members = (*room)->members;
  // Being friends with any one member is enough; it need not be the host.
  bool knows = std::any_of(members.begin(), members.end(), [&](const team::Member& m) {
    return std::find(friends->begin(), friends->end(), m.user_id) != friends->end();
  });
  const team::Room& r = (*room)->room;
  // The facts go by position: has a password, joining locked, caller already seated, caller knows
  // a member.
  if (auto refused = may_knock({r.password_hash.has_value(), r.join_locked, (*room)->member(me) != nullptr, knows})) {
    return Reply(*refused);
  }
  auto waiting = social.knocks.knock(r.id, me, social.services.clock.now_ms());
  if (!waiting) return cv::fail(waiting.error());
  // An earlier knock is still waiting, so the caller gets the same ok but the host no second
  // notification.
  if (*waiting) return Reply::ok();
  auto person = social.friends.person(me);
  if (!person) return cv::fail(person.error());
  if (!*person) return Reply(status_refusal(401));
  // The code and userId are what the host's page needs to answer: the first goes into the
  // knock-resolve path, the second into its body.
  json data = {{"action", "knock"}, {"code", r.code}, {"userId", std::to_string(me)}, {"name", (*person)->name}};
  team::NewNotification item{"room_knock", (*person)->name + " 敲门", "申请进入房间 " + r.code, "/team/" + r.code,
                             data.dump()};
  if (auto sent = notify(social, r.host_user_id, item); !sent) return cv::fail(sent.error());
  return Reply::ok();
}

// {ok, reason}: whether the knocker was let in, and why not.
cv::result<Reply> on_knock_resolve(Social& social, Call& call) {
  auto code = team::room_code(call);
  if (!code) return Reply(team::bad_room_code());
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  auto knocker = id_field(*body, "userId");
  auto approve = bool_field(*body, "approve");
  if (auto problem = first_error(knocker, approve)) return Reply(bad_input(*problem));
  auto room = social.rooms.load(*code);
  if (!room) return cv::fail(room.error());
  if (!*room) return Reply(team::room_gone());
  std::int64_t me = call.user().user_id;
  // Membership is tested before hosting, so an outsider hears that they are not in the room, and
  // only a seated member hears that this is the host's task.
  if (!(*room)->member(me)) return Reply(team::not_in_room());
  if ((*room)->room.host_user_id != me) {
    return Reply(Refusal{409, std::string(team::errors::room_host_only), "只有房主可以处理敲门"});
  }
  // Taken before the decision is looked at, so approving and declining alike need a knock that
  // still waits; otherwise the reply is ok false with a reason.
  auto waited = social.knocks.take((*room)->room.id, *knocker, social.services.clock.now_ms());
  if (!waited) return cv::fail(waited.error());
  if (!*waited) return Reply(resolved(false, "申请已失效"));
  if (!*approve) {
    team::NewNotification item{"room", "房主婉拒了你的进房申请", "房间 " + *code, "", "{}"};
    if (auto sent = notify(social, *knocker, item); !sent) return cv::fail(sent.error());
    // Here ok says that the decision was carried out, not that somebody was seated.
    return Reply(resolved(true));
  }
  auto seated = let_in(social, *code, *knocker);
  if (!seated) return cv::fail(seated.error());
  // The knock was approved but the seat refused: the host gets the reason in the reply and the
  // knocker is not notified.
  if (*seated) return Reply(resolved(false, (*seated)->text));
  json data = {{"action", "join"}, {"code", *code}};
  team::NewNotification item{"room", "房主已放行", "你已进入房间 " + *code, "/team/" + *code, data.dump()};
  if (auto sent = notify(social, *knocker, item); !sent) return cv::fail(sent.error());
  return Reply(resolved(true));
}

}  // namespace cv::service::social
