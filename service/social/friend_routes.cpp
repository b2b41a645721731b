/*
 * Answers the friend endpoints: handlers check their input, call the friend store and turn its
 * outcome into a reply. A failed query travels up as a failed result, while a refusal the client
 * can act on is returned as a Reply with an error code. Asking and accepting also tell the other
 * user, after the store has written the change; declining and removing send no such notice.
 */
#include "service/social/friend_routes.hpp"

#include "service/core/request.hpp"
#include "service/social/errors.hpp"
#include "service/social/friendship_id.hpp"
#include "service/social/social_json.hpp"
#include "service/team/room_rules.hpp"

namespace cv::service::social {
namespace {

using nlohmann::json;

Refusal request_not_found() {
  return {404, std::string(errors::friend_request_not_found), "好友请求不存在或已处理"};
}

// Tells the one who asked first that they are friends now.
cv::status tell_accepted(Social& social, const Friendship& friendship, std::int64_t accepter) {
  auto person = social.friends.person(accepter);
  if (!person) return cv::fail(person.error());
  // An accepter who has no user row any more is passed over without an error: there is nobody to
  // name in the notice.
  if (*person) tell(social, friendship.other(accepter), "friend_accept", {{"user", user_ref_json(**person)}});
  return cv::ok();
}

cv::result<Reply> answered(const cv::status& told) {
  if (!told) return cv::fail(told.error());
  return Reply::ok();
}

}  // namespace

// FriendsSnapshot: {friends, incoming, outgoing, me, groups}.
cv::result<Reply> on_friends(Social& social, Call& call) {
  std::int64_t user = call.user().user_id;
  auto friends = social.friends.friends(user);
  if (!friends) return cv::fail(friends.error());
  auto requests = social.friends.requests(user);
  if (!requests) return cv::fail(requests.error());
  auto me = social.profiles.load(user);
  if (!me) return cv::fail(me.error());
  auto groups = social.groups.list(user);
  if (!groups) return cv::fail(groups.error());
  // One clock reading serves the whole snapshot, so every friend is described as of the same
  // moment.
  std::int64_t now = social.services.clock.now_ms();
  json out = {{"friends", json::array()},
              {"incoming", json::array()},
              {"outgoing", json::array()},
              {"me", own_profile_json(*me)},
              {"groups", json::array()}};
  for (const auto& row : *friends) {
    out["friends"].push_back(friend_json(row, social.presence.online(row.person.id), now));
  }
  for (const auto& row : *requests) {
    // The store returns both directions in one list; the flag sends each request to its own array.
    out[row.outgoing ? "outgoing" : "incoming"].push_back(request_json(row, social.presence.online(row.person.id)));
  }
  for (const auto& group : *groups) out["groups"].push_back(group_json(group));
  return Reply(out);
}

// {items: [{userId, name, username}]}: the players of the caller's room who are not friends
// yet, the teammates this service knows of.
cv::result<Reply> on_recent(Social& social, Call& call) {
  auto mates = social.friends.roommates(call.user().user_id);
  if (!mates) return cv::fail(mates.error());
  json items = json::array();
  for (const auto& mate : *mates) {
    items.push_back({{"userId", std::to_string(mate.id)}, {"name", mate.name}, {"username", mate.username}});
  }
  return Reply({{"items", std::move(items)}});
}

// {ok, friendshipId, accepted}: accepted when the other user had asked first.
cv::result<Reply> on_request(Social& social, Call& call) {
  auto username = read_body(call, [](const json& body) { return trimmed_text_field(body, "username"); });
  if (!username) return Reply(bad_input(username.error()));
  if (username->empty() || team::text_length(*username) > max_username) return Reply(bad_input("请输入用户名"));
  std::int64_t user = call.user().user_id;
  // The turn is taken before the lookup, so asking for an unknown username uses one up too.
  // Malformed input was turned away above and costs none.
  if (auto refused = take_turn(social, social.requests_sent, std::to_string(user))) return Reply(*refused);
  auto target = social.friends.person_by_username(*username);
  if (!target) return cv::fail(target.error());
  if (!*target) return Reply(Refusal{404, std::string(errors::friend_user_not_found), "找不到该用户"});
  // The store collects the facts about both users, has decide_request judge them, and then writes
  // what it chose.
  auto outcome = social.friends.request(user, (*target)->id, social.services.clock.now_ms(), decide_request);
  if (!outcome) return cv::fail(outcome.error());
  if (outcome->decision.refusal) return Reply(*outcome->decision.refusal);
  // Two requests that cross become a friendship at once, so the target hears of an acceptance and
  // not of a new request.
  bool accepted = outcome->decision.step == RequestStep::accept;
  if (accepted) {
    if (auto told = tell_accepted(social, outcome->friendship, user); !told) return cv::fail(told.error());
  } else {
    auto me = social.friends.person(user);
    if (!me) return cv::fail(me.error());
    if (*me) tell(social, (*target)->id, "friend_request", {{"from", user_ref_json(**me)}});
  }
  return Reply({{"ok", true}, {"friendshipId", outcome->friendship.id}, {"accepted", accepted}});
}

// The store only finds an open request addressed to the caller, so nobody can accept a request
// they sent. An empty outcome becomes 404; a refusal comes from the friend counts of the two users
// and leaves the request open.
cv::result<Reply> on_accept(Social& social, Call& call) {
  std::string id = call.param(1);
  if (!valid_friendship_id(id)) return Reply(bad_friendship_id());
  std::int64_t user = call.user().user_id;
  auto outcome = social.friends.accept(user, id, social.services.clock.now_ms());
  if (!outcome) return cv::fail(outcome.error());
  if (!*outcome) return Reply(request_not_found());
  if ((*outcome)->refusal) return Reply(*(*outcome)->refusal);
  return answered(tell_accepted(social, (*outcome)->friendship, user));
}

// The true passed to remove limits it to open requests addressed to the caller, so declining can
// neither end a friendship nor withdraw a request the caller sent.
cv::result<Reply> on_decline(Social& social, Call& call) {
  std::string id = call.param(1);
  if (!valid_friendship_id(id)) return Reply(bad_friendship_id());
  auto removed = social.friends.remove(call.user().user_id, id, true);
  if (!removed) return cv::fail(removed.error());
  if (!*removed) return Reply(request_not_found());
  return Reply::ok();
}

// Ends a friendship, withdraws a request or declines one; the messages stay.
cv::result<Reply> on_remove(Social& social, Call& call) {
  std::string id = call.param(1);
  if (!valid_friendship_id(id)) return Reply(bad_friendship_id());
  auto removed = social.friends.remove(call.user().user_id, id, false);
  if (!removed) return cv::fail(removed.error());
  if (!*removed) return Reply(friend_not_found());
  return Reply::ok();
}

// {watching}
cv::result<Reply> on_watch(Social& social, Call& call) {
  auto on = read_body(call, [](const json& body) { return bool_field(body, "on"); });
  if (!on) return Reply(bad_input(on.error()));
  auto found = friendship_of(social, call);
  if (!found) return cv::fail(found.error());
  if (found->refusal) return Reply(*found->refusal);
  // Changes the caller's side alone; whether the friend watches the caller is stored separately.
  auto set = social.friends.set_watching(found->friendship.id, call.user().user_id, *on);
  if (!set) return cv::fail(set.error());
  return Reply({{"watching", *on}});
}

}  // namespace cv::service::social
