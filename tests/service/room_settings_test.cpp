// Room settings and invitations over real HTTP: only the host changes a room, a running round
// keeps its era and kind, a new password is stored hashed, and an invitation reaches the
// friend's own stream.
#include <gtest/gtest.h>

#include "social_support.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::Player;
using testing::status_of;

class RoomSettings : public testing::SocialTest {};

// The steps share one room and run in order, so a row depends on those above it: the era moves
// from 中纪 to 后纪 while idle, the round starts, and from there 后纪 is the era that counts as
// unchanged.
TEST_F(RoomSettings, OnlyTheHostChangesTheRoomAndARunningRoundKeepsItsEraAndKind) {
  Player host = player("Chief");
  Player mate = player("Mate");
  Player stranger = player("Stranger");
  std::string code = create_room(host, {{"era", "中纪"}});
  ASSERT_EQ(status_of(join(mate, code)), 200);
  // Every member needs a relic before a round can start, or the later continue would be refused
  // with 409.
  ASSERT_EQ(status_of(act(host, code, "slot", {{"relic", "中纪 A1"}})), 200);
  ASSERT_EQ(status_of(act(mate, code, "slot", {{"relic", "中纪 B1"}})), 200);
  auto live = stream(mate, code);
  // Taking the opening state first shows that the stream is live before anything changes, so the
  // rename has to come in a later frame.
  ASSERT_TRUE(live->next_of("state"));

  // What the settings dialog sends: every field, the era and kind as they are.
  const json unchanged = {{"name", "夜车"},    {"era", "后纪"},       {"kind", "starchart"},
                          {"isPublic", false}, {"joinLocked", false}, {"friendBypass", true}};
  struct {
    const char* what;
    Player* who;
    const char* action;
    json body;
    int status;
    const char* code;  // of a refusal
  } steps[] = {
      {"a member", &mate, "settings", {{"name", "我的车"}}, 409, "ROOM_HOST_ONLY"},
      {"one who is not seated", &stranger, "settings", {{"name", "我的车"}}, 403, "ROOM_NOT_MEMBER"},
      {"a bad password", &host, "settings", {{"password", "密码1"}}, 400, "BAD_REQUEST"},
      {"the host, idle: another era", &host, "settings", {{"era", "后纪"}}, 200, ""},
      {"the round starts", &host, "continue", json::object(), 200, ""},
      {"running: the era and kind unchanged", &host, "settings", unchanged, 200, ""},
      {"running: another era", &host, "settings", {{"era", "前纪"}, {"kind", "starchart"}}, 409, "ROOM_ROUND_RUNNING"},
      {"running: another kind", &host, "settings", {{"era", "后纪"}, {"kind", "storm"}}, 409, "ROOM_ROUND_RUNNING"},
      {"running: a custom type", &host, "settings", {{"era", "钢铁"}, {"kind", "custom"}}, 409, "ROOM_ROUND_RUNNING"},
  };
  for (const auto& s : steps) {
    auto res = act(*s.who, code, s.action, s.body);
    ASSERT_TRUE(res) << s.what;
    EXPECT_EQ(res->status, s.status) << s.what << ": " << res->body;
    if (s.status != 200) {
      EXPECT_EQ(body_of(res)["code"], s.code) << s.what;
    }
  }
  // Read after the refusals, so it also shows that they wrote nothing: the values are those of the
  // last accepted settings step.
  json room = body_of(host.client.get("/api/team/rooms/" + code))["room"];
  EXPECT_EQ(room["name"], "夜车");
  EXPECT_EQ(room["era"], "后纪");
  EXPECT_EQ(room["kind"], "starchart");
  EXPECT_EQ(room["isPublic"], false);
  EXPECT_EQ(room["friendBypass"], true);
  EXPECT_EQ(room["roundState"], "running");

  // The member's page learns the change from its stream.
  bool seen = false;
  // Earlier changes can leave state frames of their own, so those are read past until the new name
  // shows. When no frame comes, the ASSERT leaves the test and the loop cannot spin.
  while (!seen) {
    auto frame = live->next_of("state");
    ASSERT_TRUE(frame) << "the renamed room never reached the member";
    seen = json::parse(frame->data)["room"]["name"] == "夜车";
  }
}

TEST_F(RoomSettings, ANewPasswordIsStoredHashedAndReplacesTheOldOne) {
  Player host = player("Keeper");
  Player late = player("Late");
  std::string code = create_room(host, {{"password", "First1"}});
  ASSERT_EQ(status_of(act(host, code, "settings", {{"password", "Second22"}})), 200);
  auto stored = app.database().with([&](Connection& conn) {
    return conn.value<std::string>("SELECT password_hash FROM rooms WHERE code = ?", code);
  });
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->rfind("$argon2id$", 0), 0u) << **stored;
  EXPECT_EQ((*stored)->find("Second22"), std::string::npos);
  // Letter case is no part of a password, so the clear text might have been kept in capitals; both
  // spellings are looked for.
  EXPECT_EQ((*stored)->find("SECOND22"), std::string::npos);

  EXPECT_EQ(body_of(join(late, code, "First1"))["code"], "ROOM_PASSWORD") << "the old password no longer opens it";
  // The single wrong try above is too few to lock the code, so the right password still works,
  // here typed in small letters.
  ASSERT_EQ(status_of(join(late, code, "second22")), 200);
  EXPECT_EQ(body_of(host.client.get("/api/team/rooms/" + code))["room"]["hasPassword"], true);

  // Leaving the password out keeps it.
  ASSERT_EQ(status_of(act(host, code, "settings", {{"name", "新名字"}})), 200);
  auto kept = app.database().with([&](Connection& conn) {
    return conn.value<std::string>("SELECT password_hash FROM rooms WHERE code = ?", code);
  });
  ASSERT_TRUE(kept && *kept);
  // An Argon2id string includes its salt, so hashing the same password again under a fresh salt
  // would give different text. Equality shows that the hash was left alone.
  EXPECT_EQ(**kept, **stored);
}

TEST_F(RoomSettings, AnInvitationReachesTheFriendsOwnStream) {
  Player host = player("Lead");
  Player mate = player("Amy");
  Player other = player("Ben");
  std::string friendship = befriend(mate, host);
  // Ben is a friend too, so his silent stream below shows that the invitation goes to one
  // friendship and not to all of the host's friends.
  befriend(host, other);
  std::string code = create_room(host);
  auto friends_stream = events(mate);
  auto others_stream = events(other);

  ASSERT_EQ(status_of(host.client.post("/api/friends/" + friendship + "/invite", json::object())), 200);
  auto invite = friends_stream->next_of("friend_invite");
  ASSERT_TRUE(invite);
  EXPECT_EQ(json::parse(invite->data), json({{"from", {{"userId", host.id}, {"name", "Lead"}}}, {"room", code}}));
  // Absence can only be waited for: these 300 ms begin after Amy's frame has already come.
  EXPECT_FALSE(others_stream->next_of("friend_invite", std::chrono::milliseconds(300))) << "only the invited friend";
  // The invitation is also kept as a notification, so it can be found without the stream, with a
  // link to the room.
  json bell = body_of(mate.client.get("/api/team/notifications"));
  ASSERT_EQ(bell["items"].size(), 1u);
  EXPECT_EQ(bell["items"][0]["link"], "/team/" + code);
}

}  // namespace
}  // namespace cv::service
