// Friends, direct messages, groups and the own profile over real HTTP: the request round
// trip, every ownership refusal, every limit, and the recall window on the service's clock.
#include <gtest/gtest.h>

#include <regex>

#include "social_support.hpp"

namespace cv::service {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::body_of;
using testing::code_of;
using testing::Player;
using testing::status_of;

using Social = testing::SocialTest;

// Repeats whole units, so the counts in the limits below are characters even where one takes
// several bytes.
std::string repeat(const std::string& unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

TEST_F(Social, ARequestByUsernameBecomesAFriendshipOnBothSides) {
  Player ann = player("Ann");
  Player bo = player("Bob");
  // Spaces around the name and the case of its letters must not matter: "  bOB " has to find Bob.
  auto asked = ann.client.post("/api/friends/request", {{"username", "  bOB "}});
  ASSERT_EQ(status_of(asked), 200) << asked->body;
  std::string id = body_of(asked)["friendshipId"];
  // The id has the form of a version 4 UUID: 4 opens the third group and 8, 9, a or b the fourth.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  EXPECT_FALSE(body_of(asked)["accepted"]);

  json incoming = body_of(bo.client.get("/api/friends"))["incoming"];
  ASSERT_EQ(incoming.size(), 1u);
  EXPECT_EQ(incoming[0]["friendshipId"], id);
  EXPECT_EQ(incoming[0]["userId"], ann.id);
  // The one who is asked gets an online field, false here because Ann has no stream open. The one
  // who asks gets no such field at all, as the outgoing entry shows below.
  EXPECT_EQ(incoming[0]["online"], false);
  json outgoing = body_of(ann.client.get("/api/friends"))["outgoing"];
  ASSERT_EQ(outgoing.size(), 1u);
  EXPECT_EQ(outgoing[0]["name"], "Bob");
  EXPECT_FALSE(outgoing[0].contains("online")) << "who has not agreed is not seen";

  // The refusal must also leave the request as it was, since Bob accepts the same id right after.
  EXPECT_EQ(code_of(ann.client.post("/api/friends/" + id + "/accept", json::object())), "FRIEND_REQUEST_NOT_FOUND")
      << "the one who asked cannot accept for the other";
  ASSERT_EQ(status_of(bo.client.post("/api/friends/" + id + "/accept", json::object())), 200);
  // One acceptance has to show on both sides: the same friendship id in each list, and nothing
  // left in incoming or outgoing.
  for (auto* side : {&ann, &bo}) {
    json snapshot = body_of(side->client.get("/api/friends"));
    ASSERT_EQ(snapshot["friends"].size(), 1u);
    EXPECT_EQ(snapshot["friends"][0]["friendshipId"], id);
    EXPECT_TRUE(snapshot["incoming"].empty());
    EXPECT_TRUE(snapshot["outgoing"].empty());
  }
  EXPECT_EQ(entry_of(ann, bo.id)["username"], "Bob");
  EXPECT_EQ(code_of(ann.client.post("/api/friends/request", {{"username", "Bob"}})), "FRIEND_ALREADY");

  // Bob ends what Ann began, so either side may do it. The friendship goes for both at once, and
  // Ann's own attempt afterwards finds nothing and gets 404.
  ASSERT_EQ(status_of(bo.client.del("/api/friends/" + id)), 200);
  EXPECT_TRUE(body_of(ann.client.get("/api/friends"))["friends"].empty());
  EXPECT_EQ(status_of(ann.client.del("/api/friends/" + id)), 404);
}

TEST_F(Social, AskingSomeoneWhoAskedFirstMakesFriendsAndDecliningForgetsTheRequest) {
  Player ann = player("Ann");
  Player bo = player("Bob");
  Player cy = player("Cyd");
  ASSERT_EQ(status_of(ann.client.post("/api/friends/request", {{"username", "Bob"}})), 200);
  // Ann's request is still waiting, so Bob's request the other way counts as his acceptance; no
  // second request is left to answer.
  auto back = bo.client.post("/api/friends/request", {{"username", "Ann"}});
  ASSERT_EQ(status_of(back), 200);
  EXPECT_TRUE(body_of(back)["accepted"]);
  EXPECT_FALSE(entry_of(ann, bo.id).is_null());

  std::string id = body_of(cy.client.post("/api/friends/request", {{"username", "Ann"}}))["friendshipId"];
  // Bob is Ann's friend but has no part in Cyd's request, so to him it does not exist. It has to
  // survive his attempt for Ann to decline it next.
  EXPECT_EQ(status_of(bo.client.post("/api/friends/" + id + "/decline", json::object())), 404);
  ASSERT_EQ(status_of(ann.client.post("/api/friends/" + id + "/decline", json::object())), 200);
  // Declining removes the request from the asker's list too, rather than leaving it there marked
  // as refused.
  EXPECT_TRUE(body_of(cy.client.get("/api/friends"))["outgoing"].empty());
}

TEST_F(Social, FriendshipsRefuseEveryoneButTheirTwoUsers) {
  Player ann = player("Ann");
  Player bo = player("Bob");
  Player eve = player("Eve");
  // The friendship is Ann's and Bob's; Eve makes all the calls below with its real id.
  std::string id = befriend(ann, bo);
  std::string fid = "/api/friends/" + id;
  struct Case {
    std::string method, path;
    json body;
    int status;
    std::string code;
  };
  // An outsider gets 404 and not 403, which does not confirm that the id exists. Accepting has its
  // own code because it looks for a request, not a friendship. A malformed id is 400 instead: 36
  // times f has the right length but no hyphens. The last row names a real user who is simply not
  // Eve's friend.
  const std::vector<Case> cases = {
      {"GET", fid + "/messages", nullptr, 404, "FRIEND_NOT_FOUND"},
      {"POST", fid + "/messages", {{"body", "hi"}}, 404, "FRIEND_NOT_FOUND"},
      {"POST", fid + "/read", json::object(), 404, "FRIEND_NOT_FOUND"},
      {"POST", fid + "/messages/clear", json::object(), 404, "FRIEND_NOT_FOUND"},
      {"POST", fid + "/typing", json::object(), 404, "FRIEND_NOT_FOUND"},
      {"PUT", fid + "/watch", {{"on", true}}, 404, "FRIEND_NOT_FOUND"},
      {"POST", fid + "/invite", json::object(), 404, "FRIEND_NOT_FOUND"},
      {"DELETE", fid, nullptr, 404, "FRIEND_NOT_FOUND"},
      {"POST", fid + "/accept", json::object(), 404, "FRIEND_REQUEST_NOT_FOUND"},
      {"GET", "/api/friends/not-a-uuid/messages", nullptr, 400, "FRIEND_ID_INVALID"},
      {"GET", "/api/friends/" + std::string(36, 'f') + "/messages", nullptr, 400, "FRIEND_ID_INVALID"},
      {"POST", "/api/friends/request", {{"username", "Eve"}}, 400, "FRIEND_SELF"},
      {"POST", "/api/friends/request", {{"username", "Nobody"}}, 404, "FRIEND_USER_NOT_FOUND"},
      {"POST", "/api/friends/groups/member", {{"friendId", ann.id}, {"groupId", nullptr}}, 404, "FRIEND_NOT_FOUND"},
  };
  for (const auto& c : cases) {
    // GET and DELETE pass no body, which is why their rows hold null; a method not named here is
    // sent as a POST.
    httplib::Result res = c.method == "GET"      ? eve.client.get(c.path)
                          : c.method == "PUT"    ? eve.client.put(c.path, c.body)
                          : c.method == "DELETE" ? eve.client.del(c.path)
                                                 : eve.client.post(c.path, c.body);
    EXPECT_EQ(status_of(res), c.status) << c.method << " " << c.path;
    EXPECT_EQ(code_of(res), c.code) << c.method << " " << c.path;
  }
  // Checked after the loop because one of the rows was a DELETE with the real id.
  EXPECT_EQ(entry_of(ann, bo.id)["friendshipId"], id) << "the friendship is untouched";
}

TEST_F(Social, MessagesArePagedKeptCleanAndMarkedRead) {
  Player ann = player("Ann");
  Player bo = player("Bob");
  std::string chat = "/api/friends/" + befriend(ann, bo);
  // The loop sends one message more than a page holds, so there is a second page with exactly one
  // entry.
  for (int i = 1; i <= 31; ++i) {
    // Thirty a minute is what one may send.
    if (i == 31) app.clock().advance(60s);
    ASSERT_EQ(status_of(ann.client.post(chat + "/messages", {{"body", "第 " + std::to_string(i) + " 条"}})), 200);
  }
  // All 31 count as unread, including the one sent a minute later.
  EXPECT_EQ(entry_of(bo, ann.id)["unread"], 31);
  EXPECT_EQ(entry_of(bo, ann.id)["lastMsg"], "第 31 条");
  json newest = body_of(bo.client.get(chat + "/messages"));
  // A page holds the newest 30, so messages 2 to 31 come first and hasMore stands for message 1.
  ASSERT_EQ(newest["messages"].size(), 30u);
  EXPECT_TRUE(newest["hasMore"]);
  EXPECT_EQ(newest["messages"][0]["body"], "第 2 条") << "oldest first";
  EXPECT_EQ(newest["messages"][29]["from"], ann.id);
  // The cursor is the id of the oldest message already shown, and that message is left out: before
  // message 2 there is only message 1.
  json older = body_of(bo.client.get(chat + "/messages?before=" + newest["messages"][0]["id"].get<std::string>()));
  ASSERT_EQ(older["messages"].size(), 1u);
  EXPECT_EQ(older["messages"][0]["body"], "第 1 条");
  EXPECT_FALSE(older["hasMore"]);
  EXPECT_EQ(status_of(bo.client.get(chat + "/messages?before=abc")), 400);

  // Index 29 is the newest message. Bob has fetched both pages by now and readAt is still missing,
  // so fetching does not mark as read; only the read call does.
  EXPECT_FALSE(body_of(ann.client.get(chat + "/messages"))["messages"][29].contains("readAt"));
  ASSERT_EQ(status_of(bo.client.post(chat + "/read", json::object())), 200);
  EXPECT_EQ(entry_of(bo, ann.id)["unread"], 0);
  EXPECT_TRUE(body_of(ann.client.get(chat + "/messages"))["messages"][29].contains("readAt"));

  // Only the escape character itself is dropped, so the "[31m" after it stays as plain text. The
  // line break is kept as a single \n, and the direction override goes together with the outer
  // spaces.
  auto sent = bo.client.post(chat + "/messages", {{"body", "  第一行\r\n\x1b[31m第二行\u202e  "}});
  ASSERT_EQ(status_of(sent), 200);
  EXPECT_EQ(body_of(sent)["message"]["body"], "第一行\n[31m第二行");
  EXPECT_EQ(code_of(bo.client.post(chat + "/messages", {{"body", repeat("字", 501)}})), "DM_TOO_LONG");
  EXPECT_EQ(status_of(bo.client.post(chat + "/messages", {{"body", repeat("字", 500)}})), 200);
  // The direction mark is dropped and the spaces are trimmed, which leaves nothing to send.
  EXPECT_EQ(code_of(bo.client.post(chat + "/messages", {{"body", " \u200f "}})), "DM_EMPTY");

  // Clearing hides the history for the caller only. Ann's list still shows 30 because that is a
  // full page, out of the 33 messages sent.
  ASSERT_EQ(status_of(bo.client.post(chat + "/messages/clear", json::object())), 200);
  EXPECT_TRUE(body_of(bo.client.get(chat + "/messages"))["messages"].empty()) << "gone from the one who cleared";
  EXPECT_EQ(body_of(ann.client.get(chat + "/messages"))["messages"].size(), 30u) << "kept for the other";
  // The preview follows the cleared history: the field is absent, not empty.
  EXPECT_FALSE(entry_of(bo, ann.id).contains("lastMsg"));
}

TEST_F(Social, OnlyTheSenderRecallsAndOnlyWithinTwoMinutes) {
  Player ann = player("Ann");
  Player bo = player("Bob");
  std::string chat = "/api/friends/" + befriend(ann, bo);
  // Sends as Ann and returns the new message's id, which the API gives as a string and takes back
  // as one.
  auto send = [&](const std::string& text) {
    return body_of(ann.client.post(chat + "/messages", {{"body", text}}))["message"]["id"].get<std::string>();
  };
  // Both messages are sent at the same clock reading, so advancing the clock alone decides which
  // recall is in time.
  std::string early = send("早的"), late = send("晚的");
  // Bob may see the message, so he is told that he is not its sender, whereas an id that the chat
  // does not hold is reported as not found.
  EXPECT_EQ(code_of(bo.client.post(chat + "/messages/recall", {{"messageId", late}})), "DM_NOT_SENDER");
  EXPECT_EQ(code_of(ann.client.post(chat + "/messages/recall", {{"messageId", "999999"}})), "DM_NOT_FOUND");
  // The first recall comes at 119 seconds, inside the window of 120. Two more seconds make it 121,
  // and the other message, just as old, can no longer be recalled.
  app.clock().advance(119s);
  ASSERT_EQ(status_of(ann.client.post(chat + "/messages/recall", {{"messageId", late}})), 200);
  app.clock().advance(2s);
  auto refused = ann.client.post(chat + "/messages/recall", {{"messageId", early}});
  EXPECT_EQ(status_of(refused), 409);
  EXPECT_EQ(code_of(refused), "DM_RECALL_EXPIRED");

  json messages = body_of(bo.client.get(chat + "/messages"))["messages"];
  // A recalled message keeps its place in the list with an empty body and its flag set, so the
  // count stays at two.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0]["body"], "早的");
  EXPECT_FALSE(messages[0]["recalled"]);
  EXPECT_EQ(messages[1]["body"], "") << "a recalled text never goes out again";
  EXPECT_TRUE(messages[1]["recalled"]);
  // The preview falls back to the newest message not recalled, so the withdrawn text does not live
  // on in the friend list.
  EXPECT_EQ(entry_of(bo, ann.id)["lastMsg"], "早的");
}

TEST_F(Social, GroupsBelongToTheirUserAndHoldTwelveCharacters) {
  Player ann = player("Ann");
  Player bo = player("Bob");
  befriend(ann, bo);
  // The name is trimmed before it is counted: 14 characters are sent, 12 are kept, and that is
  // just the limit.
  auto created = ann.client.post("/api/friends/groups", {{"name", " " + repeat("组", 12) + " "}});
  ASSERT_EQ(status_of(created), 200);
  json group = body_of(created)["group"];
  EXPECT_EQ(group["name"], repeat("组", 12));
  std::string path = "/api/friends/groups/" + group["id"].get<std::string>();
  EXPECT_EQ(code_of(ann.client.post("/api/friends/groups", {{"name", repeat("组", 13)}})), "GROUP_NAME_TOO_LONG");
  // Blanks alone trim down to nothing and count as empty. The tab inside the next name is not at
  // an edge, so it is refused as a control and not silently removed.
  EXPECT_EQ(code_of(ann.client.post("/api/friends/groups", {{"name", "  "}})), "GROUP_NAME_EMPTY");
  EXPECT_EQ(code_of(ann.client.put(path, {{"name", "a\tb"}})), "SOCIAL_TEXT_CONTROLS");

  // To Bob, Ann's group does not exist, whether he renames it, deletes it or puts a friend into
  // it. In the last of these the friend is really his, so the group is what gets refused.
  EXPECT_EQ(code_of(bo.client.put(path, {{"name", "抢来的"}})), "GROUP_NOT_FOUND");
  EXPECT_EQ(code_of(bo.client.del(path)), "GROUP_NOT_FOUND");
  EXPECT_EQ(code_of(bo.client.post("/api/friends/groups/member", {{"friendId", ann.id}, {"groupId", group["id"]}})),
            "GROUP_NOT_FOUND");
  // An id that is no number gets the same answer as an unknown group, not a complaint about its
  // form.
  EXPECT_EQ(code_of(ann.client.put("/api/friends/groups/abc", {{"name", "x"}})), "GROUP_NOT_FOUND");

  ASSERT_EQ(status_of(ann.client.post("/api/friends/groups/member", {{"friendId", bo.id}, {"groupId", group["id"]}})),
            200);
  EXPECT_EQ(entry_of(ann, bo.id)["groupId"], group["id"]);
  EXPECT_TRUE(entry_of(bo, ann.id)["groupId"].is_null()) << "a group is one side's own";
  ASSERT_EQ(status_of(ann.client.put(path, {{"name", "车队"}})), 200);
  EXPECT_EQ(body_of(ann.client.get("/api/friends"))["groups"][0]["name"], "车队");
  // Deleting a group must not touch the friends in it: Bob's entry is still there, only with
  // groupId null.
  ASSERT_EQ(status_of(ann.client.del(path)), 200);
  EXPECT_TRUE(entry_of(ann, bo.id)["groupId"].is_null()) << "back to its status section";

  // Twenty groups fit after the first was deleted, so a deleted group frees its place; if it still
  // counted, the twentieth here would fail. The next one is over the limit.
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(status_of(ann.client.post("/api/friends/groups", {{"name", "组" + std::to_string(i)}})), 200);
  }
  EXPECT_EQ(code_of(ann.client.post("/api/friends/groups", {{"name", "多余"}})), "GROUP_LIMIT");
}

TEST_F(Social, TheOwnNoteSignatureAndSwitchesKeepTheirLimits) {
  Player ann = player("Ann");
  struct Case {
    std::string path;
    json body;
    int status;
    std::string code;
  };
  // The rows share one user and run in order, and refused values must leave the accepted ones in
  // place. The snapshot after the loop therefore still holds the note of nine characters and the
  // signature of thirty. Switches take real booleans only: "yes" and 1 are both BAD_REQUEST.
  const std::vector<Case> cases = {
      {"/api/me/lfg", {{"on", true}, {"note", repeat("后", 9)}}, 200, ""},
      {"/api/me/lfg", {{"on", true}, {"note", repeat("后", 10)}}, 400, "LFG_NOTE_TOO_LONG"},
      {"/api/me/lfg", {{"on", "yes"}}, 400, "BAD_REQUEST"},
      {"/api/me/signature", {{"text", repeat("签", 30)}}, 200, ""},
      {"/api/me/signature", {{"text", repeat("签", 31)}}, 400, "SIGNATURE_TOO_LONG"},
      {"/api/me/signature", {{"text", "\u202egnp.exe"}}, 400, "SOCIAL_TEXT_CONTROLS"},
      {"/api/me/state", {{"ingame", 1}}, 400, "BAD_REQUEST"},
      {"/api/me/state", {{"ingame", true}}, 200, ""},
  };
  for (const auto& c : cases) {
    auto res = ann.client.post(c.path, c.body);
    EXPECT_EQ(status_of(res), c.status) << c.path << " " << c.body.dump();
    EXPECT_EQ(code_of(res), c.code) << c.path << " " << c.body.dump();
  }
  json me = body_of(ann.client.get("/api/friends"))["me"];
  EXPECT_EQ(me, json({{"lfg", true}, {"lfgNote", repeat("后", 9)}, {"signature", repeat("签", 30)}}));
  // Switching off clears the note even though this request brings a new one.
  EXPECT_EQ(body_of(ann.client.post("/api/me/lfg", {{"on", false}, {"note", "留着"}})),
            json({{"lfg", false}, {"lfgNote", ""}}));

  // Nothing is stored at first, and the answer is an empty object rather than a list of defaults.
  EXPECT_EQ(body_of(ann.client.get("/api/me/notification-prefs")), json({{"prefs", json::object()}}));
  auto put = ann.client.put("/api/me/notification-prefs", {{"prefs", {{"world", false}, {"friend", true}}}});
  // The comparison does not depend on the order in which the keys were sent.
  EXPECT_EQ(body_of(put), json({{"prefs", {{"friend", true}, {"world", false}}}}));
  EXPECT_EQ(body_of(ann.client.get("/api/me/notification-prefs"))["prefs"]["world"], false);
  // Both the key and the value are checked: an unknown kind is refused, and so is a known kind
  // whose value is no boolean.
  EXPECT_EQ(code_of(ann.client.put("/api/me/notification-prefs", {{"prefs", {{"spam", false}}}})),
            "NOTIFY_PREFS_INVALID");
  EXPECT_EQ(code_of(ann.client.put("/api/me/notification-prefs", {{"prefs", {{"world", "off"}}}})),
            "NOTIFY_PREFS_INVALID");
  EXPECT_EQ(body_of(ann.client.get("/api/me/subscriptions/active")), json({{"items", json::array()}}));
}

TEST_F(Social, ASquadOpensARoomAndInvitesOnlyFriends) {
  Player host = player("Lead");
  Player a = player("Amy");
  Player b = player("Ben");
  Player c = player("Cal");
  Player d = player("Dan");
  Player eve = player("Eve");
  std::vector<std::string> ids = {befriend(host, a), befriend(host, b), befriend(host, c), befriend(host, d)};
  // Amy alone has a stream open, which makes her the only friend who counts as online below.
  auto stream = events(a);
  // Four friends are one more than a squad takes.
  EXPECT_EQ(code_of(host.client.post("/api/friends/squad", {{"friendshipIds", ids}, {"era", "古纪"}})), "SQUAD_SIZE");
  // A real friendship, but between Eve and Dan. One id that is not the host's refuses the whole
  // squad, although ids[0] beside it is valid.
  std::string strangers = befriend(eve, d);
  EXPECT_EQ(code_of(host.client.post("/api/friends/squad", {{"friendshipIds", {ids[0], strangers}}, {"era", "古纪"}})),
            "FRIEND_NOT_FOUND");
  EXPECT_EQ(status_of(host.client.post("/api/friends/squad", {{"friendshipIds", {ids[0]}}, {"era", "火星"}})), 400);

  // Amy's id is given twice and must count once: she appears once in invited, and her bell holds a
  // single item. That this call succeeds also shows that the refused ones opened no room, since a
  // host who already has one is turned away further down.
  auto squad = host.client.post("/api/friends/squad", {{"friendshipIds", {ids[0], ids[1], ids[0]}}, {"era", "后纪"}});
  ASSERT_EQ(status_of(squad), 200) << squad->body;
  json answer = body_of(squad);
  EXPECT_EQ(answer["invited"], json({"Amy"}));
  EXPECT_EQ(answer["failed"], json({"Ben"})) << "a friend who is not online cannot come";
  std::string code = answer["code"];
  json room = body_of(host.client.get("/api/team/rooms/" + code))["room"];
  EXPECT_EQ(room["era"], "后纪");
  EXPECT_EQ(room["name"], "未命名房间");
  // The invitation travels two ways: as a frame on the open stream, and as a stored notification
  // that can be read later.
  auto invite = stream->next_of("friend_invite");
  ASSERT_TRUE(invite);
  EXPECT_EQ(json::parse(invite->data), json({{"from", {{"userId", host.id}, {"name", "Lead"}}}, {"room", code}}));
  json bell = body_of(a.client.get("/api/team/notifications"));
  ASSERT_EQ(bell["items"].size(), 1u);
  EXPECT_EQ(bell["items"][0]["data"]["action"], "join");
  EXPECT_EQ(bell["items"][0]["data"]["code"], code);

  EXPECT_EQ(code_of(host.client.post("/api/friends/squad", {{"friendshipIds", {ids[2]}}, {"era", "古纪"}})),
            "ROOM_ALREADY_IN_ROOM");
  // A single invitation to Cal is accepted although he has no stream open, unlike Ben in the
  // squad, who was listed as failed.
  ASSERT_EQ(status_of(host.client.post("/api/friends/" + ids[2] + "/invite", json::object())), 200);
  // Amy has to join before the next check, because inviting her again is refused only once she is
  // in the room.
  ASSERT_EQ(status_of(join(a, code)), 200);
  EXPECT_EQ(code_of(host.client.post("/api/friends/" + ids[0] + "/invite", json::object())), "FRIEND_ALREADY_IN_ROOM");
  // Dan and Cal are made friends first, so the one thing missing is a room that Dan could invite
  // to.
  EXPECT_EQ(code_of(d.client.post("/api/friends/" + befriend(d, c) + "/invite", json::object())), "FRIEND_NOT_IN_ROOM");
  // Two members, the host and Amy: those who were only invited do not count. Cal sees the room
  // through his friend's entry without having joined it.
  EXPECT_EQ(entry_of(c, host.id)["room"], json({{"code", code},
                                                {"name", "未命名房间"},
                                                {"era", "后纪"},
                                                {"members", 2},
                                                {"capacity", 4},
                                                {"hasPassword", false},
                                                {"joinLocked", false}}));
}

TEST_F(Social, AKnockReachesTheHostWhoAloneMayLetTheKnockerIn) {
  Player host = player("Host");
  Player mate = player("Mate");
  Player knocker = player("Knocker");
  Player stranger = player("Stranger");
  // The password is what makes knocking possible; an open room would answer KNOCK_NOT_NEEDED to
  // everyone.
  std::string code = create_room(host, {{"password", "ABC123"}});
  ASSERT_EQ(status_of(join(mate, code, "ABC123")), 200);
  // The knocker's friend is the mate, not the host, so a friendship with an ordinary member inside
  // is enough to knock.
  befriend(knocker, mate);
  // The host's stream opens before the first knock, so the frame cannot be missed.
  auto bell = events(host);
  std::string door = "/api/team/rooms/" + code;

  EXPECT_EQ(code_of(stranger.client.post(door + "/knock", json::object())), "KNOCK_NOT_FRIEND");
  EXPECT_EQ(code_of(mate.client.post(door + "/knock", json::object())), "KNOCK_NOT_NEEDED");
  // Repeating the knock is no error for the knocker, yet the host must end up with a single
  // notification, as the stored list shows.
  ASSERT_EQ(status_of(knocker.client.post(door + "/knock", json::object())), 200);
  ASSERT_EQ(status_of(knocker.client.post(door + "/knock", json::object())), 200);
  auto knock = bell->next_of("notification");
  ASSERT_TRUE(knock);
  json frame = json::parse(knock->data);
  EXPECT_EQ(frame["kind"], "room_knock");
  EXPECT_EQ(frame["test"], false);
  json stored = body_of(host.client.get("/api/team/notifications"))["items"];
  ASSERT_EQ(stored.size(), 1u) << "a knock that still waits is not told twice";
  // The frame and the stored item carry the same id, so a page can match the two and not show the
  // knock twice.
  EXPECT_EQ(stored[0]["id"], frame["id"]);
  EXPECT_EQ(stored[0]["data"],
            json({{"action", "knock"}, {"code", code}, {"userId", knocker.id}, {"name", "Knocker"}}));

  json approve = {{"userId", knocker.id}, {"approve", true}};
  // Being in the room is not enough: the mate is a member and still refused as not the host, while
  // the stranger is refused earlier, for not being a member. Neither attempt may use up the knock,
  // which the host approves below.
  EXPECT_EQ(code_of(mate.client.post(door + "/knock-resolve", approve)), "ROOM_HOST_ONLY");
  EXPECT_EQ(code_of(stranger.client.post(door + "/knock-resolve", approve)), "ROOM_NOT_MEMBER");
  // The stranger's own knock was refused, so nothing waits under that id. The host gets an
  // ordinary answer with ok false and a reason, not an error code.
  EXPECT_EQ(body_of(host.client.post(door + "/knock-resolve", {{"userId", stranger.id}, {"approve", true}})),
            json({{"ok", false}, {"reason", "申请已失效"}}));
  EXPECT_EQ(body_of(host.client.post(door + "/knock-resolve", approve)), json({{"ok", true}, {"reason", ""}}));
  // Host, mate and knocker make three; the approval stands in for the password.
  EXPECT_EQ(body_of(knocker.client.get(door))["members"].size(), 3u) << "let in without the password";
  EXPECT_EQ(body_of(host.client.post(door + "/knock-resolve", approve))["ok"], false) << "a knock is resolved once";
}

TEST_F(Social, ChatReportsNameTheirOwnConversationAndTheTargetsMessage) {
  Player ann = player("Ann");
  Player bo = player("Bob");
  Player eve = player("Eve");
  std::string id = befriend(ann, bo);
  std::string chat = "/api/friends/" + id;
  // One message from each side: theirs is by the reported user, mine by the reporter, and only the
  // first can serve as evidence against Bob.
  std::string theirs = body_of(bo.client.post(chat + "/messages", {{"body", "加我私聊买白金"}}))["message"]["id"];
  std::string mine = body_of(ann.client.post(chat + "/messages", {{"body", "不要"}}))["message"]["id"];
  // A report that is valid as it stands; each row below changes just what it needs to be refused.
  json report = {{"targetId", bo.id}, {"category", "spam_ads"}, {"detail", "私信发广告"}, {"friendshipId", id}};
  struct Case {
    Player* who;
    json changes;
    int status;
    std::string code;
  };
  // The message must be the target's own, so Ann cannot attach hers. Eve names a chat she has no
  // part in. The detail is trimmed before it is measured, so " 广告 " counts as two characters and
  // is too short. The accepted row stands last because the report it files is needed after the
  // loop.
  const std::vector<Case> cases = {
      {&ann, {{"chatMessageId", mine}}, 404, "REPORT_MESSAGE_NOT_FOUND"},
      {&eve, json::object(), 404, "FRIEND_NOT_FOUND"},
      {&ann, {{"targetId", ann.id}}, 400, "REPORT_SELF"},
      {&ann, {{"targetId", "99999"}, {"friendshipId", nullptr}}, 404, "REPORT_TARGET_NOT_FOUND"},
      {&ann, {{"category", "rude"}}, 400, "REPORT_CATEGORY"},
      {&ann, {{"detail", " 广告 "}}, 400, "REPORT_DETAIL_LENGTH"},
      {&ann, {{"friendshipId", "x"}}, 400, "FRIEND_ID_INVALID"},
      {&ann, {{"chatMessageId", theirs}}, 200, ""},
  };
  for (const auto& c : cases) {
    json body = report;
    // update replaces the listed keys and keeps the others. A null in the changes is sent as null;
    // it does not remove the key.
    body.update(c.changes);
    auto res = c.who->client.post("/api/team/reports", body);
    EXPECT_EQ(status_of(res), c.status) << body.dump();
    EXPECT_EQ(code_of(res), c.code) << body.dump();
  }
  // Eve shares no chat with Bob, so her report names none. Ann's accepted report is already on
  // file, and Eve's, under another category, is answered as endorsed.
  json seconded = {{"targetId", bo.id}, {"category", "other"}, {"detail", "也收到广告"}, {"roomId", nullptr}};
  EXPECT_EQ(body_of(eve.client.post("/api/team/reports", seconded))["endorsed"], true);
}

}  // namespace
}  // namespace cv::service
