// Team rooms over real HTTP and a real SQLite database: every rule the pages check, checked
// again by the service.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "rooms_support.hpp"
#include "service/core/clock.hpp"
#include "service/team/room_rules.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::Player;
using testing::status_of;

class Rooms : public testing::RoomsTest {};

TEST_F(Rooms, SeatsFillInOrderAndTheFifthMemberIsRefused) {
  Player host = player("Host");
  std::string code = create_room(host);
  EXPECT_TRUE(cv::service::team::valid_room_code(code)) << code;
  std::vector<Player> others;
  for (const char* name : {"Ash", "Ember", "Frost"}) others.push_back(player(name));
  for (std::size_t i = 0; i < others.size(); ++i) {
    auto res = join(others[i], code);
    ASSERT_EQ(status_of(res), 200) << res->body;
    json state = body_of(res);
    // After joiner i the room holds the host and i + 1 others. For Ash, i is 0: two members, Ash
    // at index 1 in slot 1. For Frost, i is 2: four members, index 3, slot 3.
    ASSERT_EQ(state["members"].size(), i + 2);
    EXPECT_EQ(state["members"][i + 1]["userId"], others[i].id);
    EXPECT_EQ(state["members"][i + 1]["slot"], i + 1);
    EXPECT_EQ(state["observing"], false);
  }
  Player fifth = player("Loki");
  EXPECT_TRUE(body_of(fifth.client.get("/api/team/rooms/" + code + "/join-check"))["full"]);
  auto refused = join(fifth, code);
  EXPECT_EQ(status_of(refused), 409);
  EXPECT_EQ(body_of(refused)["code"], "ROOM_FULL");
  EXPECT_EQ(status_of(fifth.client.get("/api/team/rooms/" + code)), 403) << "a refused player is no member";

  // Joining again is harmless; a member of one room cannot create or join another.
  EXPECT_EQ(status_of(join(others[0], code)), 200);
  // This works because the refused join left Loki without a seat; a player holding one could not
  // create a room.
  std::string elsewhere = create_room(fifth);
  auto second = join(others[0], elsewhere);
  EXPECT_EQ(status_of(second), 409);
  EXPECT_EQ(body_of(second)["code"], "ROOM_ALREADY_IN_ROOM");
  // The refusal names the room the player already sits in, not the one asked for.
  EXPECT_EQ(body_of(second)["roomCode"], code);
  auto create_again = host.client.post("/api/team/rooms", {{"name", "二号车"}, {"era", "前纪"}});
  EXPECT_EQ(status_of(create_again), 409);
  EXPECT_EQ(body_of(create_again)["roomCode"], code);
}

// One player sends all the rows, which works because a refused creation leaves no room behind. The
// accepted row has to be last: after it the host holds a seat, and a further creation would get
// 409.
TEST_F(Rooms, CreationChecksNameKindEraAndSeats) {
  Player host = player("Maker");
  // Lengths count characters, not bytes: the accepted name has eight characters, which are 24
  // bytes in UTF-8, and a name of nine is refused.
  struct {
    json fields;
    int status;
  } cases[] = {
      {{{"name", "   "}}, 400},
      {{{"name", "一二三四五六七八九"}}, 400},  // nine characters
      {{{"era", "Lith"}}, 400},
      {{{"kind", "raid"}}, 400},
      {{{"maxMembers", 6}}, 400},  // six seats only in a custom room
      {{{"password", "密码"}}, 400},
      {{{"password", "abcdefghijklm"}}, 400},
      {{{"kind", "custom"}, {"era", "钢铁之路长征"}, {"maxMembers", 5}}, 400},
      {{{"kind", "custom"}, {"era", "钢铁之路长征七"}}, 400},
      {{{"kind", "custom"}, {"era", "三傻"}, {"maxMembers", 6}, {"name", "一二三四五六七八"}}, 200},
  };
  for (const auto& c : cases) {
    json body = {{"name", "车"}, {"kind", "starchart"}, {"era", "古纪"}, {"isPublic", true}, {"lockJoin", false}};
    // Each row overrides a valid body in just the fields it names, so a 400 comes from those
    // fields and not from the rest.
    body.update(c.fields);
    auto res = host.client.post("/api/team/rooms", body);
    EXPECT_EQ(status_of(res), c.status) << c.fields.dump() << ": " << (res ? res->body : "");
    if (c.status != 200) continue;
    json room = body_of(res)["room"];
    EXPECT_EQ(room["maxMembers"], 6);
    // One role per seat, empty until the host fixes one, so the list is as long as maxMembers.
    EXPECT_EQ(room["requiredRoles"], json::array({"", "", "", "", "", ""}));
    EXPECT_EQ(room["recommendMode"], "platinum");
    EXPECT_EQ(room["hostUserId"], host.id);
    EXPECT_EQ(room["roundState"], "idle");
  }
}

// Each row acts on the state the rows above left, and the state is read back after refusals too,
// so a refused step that still moved the round would show. The path is idle, running, completed
// once the second drop is reported, running again, then idle by cancel.
TEST_F(Rooms, RoundsFollowTheHostAndThePhases) {
  Player host = player("Chief");
  Player mate = player("Mate");
  std::string code = create_room(host);
  ASSERT_EQ(status_of(join(mate, code)), 200);
  struct Step {
    Player* who;
    const char* action;
    json body;
    int status;
    const char* round_state;  // after the step
  } steps[] = {
      {&mate, "continue", json::object(), 409, "idle"},
      {&host, "continue", json::object(), 409, "idle"},  // nobody has a relic yet
      {&host, "slot", {{"relic", "古纪 A1"}}, 200, "idle"},
      {&host, "continue", json::object(), 409, "idle"},  // the mate still has none
      {&mate, "slot", {{"relic", "古纪 B2"}}, 200, "idle"},
      {&mate, "slot", {{"refinement", "光辉"}}, 200, "idle"},
      {&mate, "slot", {{"refinement", "闪亮"}}, 400, "idle"},
      // The squad screen's words for two refinements are not the room's.
      {&mate, "slot", {{"refinement", "优良"}}, 400, "idle"},
      {&mate, "slot", {{"refinement", "无暇"}}, 400, "idle"},
      {&mate, "slot", {{"dropName", "奥迪斯 头部神经光元"}}, 409, "idle"},  // no round runs
      {&host, "continue", json::object(), 200, "running"},
      {&mate, "slot", {{"relic", "古纪 C3"}}, 409, "running"},  // relics are locked
      {&host, "settings", {{"era", "前纪"}}, 409, "running"},
      {&mate, "cancel", json::object(), 409, "running"},
      {&mate, "slot", {{"dropName", "奥迪斯 头部神经光元"}}, 200, "running"},
      {&host, "slot", {{"dropName", "40 内融核心"}}, 200, "completed"},  // everyone reported
      {&host, "cancel", json::object(), 409, "completed"},
      {&host, "continue", json::object(), 200, "running"},
      {&host, "cancel", json::object(), 200, "idle"},
  };
  for (const auto& s : steps) {
    auto res = act(*s.who, code, s.action, s.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, s.status) << s.action << " " << s.body.dump() << ": " << res->body;
    json room = body_of(host.client.get("/api/team/rooms/" + code))["room"];
    EXPECT_EQ(room["roundState"], s.round_state) << s.action << " " << s.body.dump();
  }
  json state = body_of(host.client.get("/api/team/rooms/" + code));
  // The first round completes with both drops and counts; the second starts from completed and is
  // cancelled, so the number ends at 1.
  EXPECT_EQ(state["room"]["roundNumber"], 1) << "the cancelled round does not count";
  for (const auto& m : state["members"]) {
    EXPECT_EQ(m["relic"], "") << "a cancelled round clears relics";
    EXPECT_EQ(m["dropName"], "");
  }
  // The room is idle again, where either field alone is accepted, so the 400 comes from sending
  // two together.
  EXPECT_EQ(status_of(act(host, code, "slot", {{"relic", "古纪 A1"}, {"refinement", "光辉"}})), 400)
      << "one field at a time";
}

// Pages send the round actions without any body at all.
TEST_F(Rooms, RoundActionsNeedNoBody) {
  Player host = player("Chief");
  std::string code = create_room(host);
  ASSERT_EQ(status_of(act(host, code, "slot", {{"relic", "古纪 A1"}})), 200);
  const std::string room = "/api/team/rooms/" + code;
  // continue comes first so that cancel has a running round to end. The host is alone, so the one
  // relic above is enough to start it.
  for (const auto& [action, round_state] : {std::pair{"continue", "running"}, std::pair{"cancel", "idle"}}) {
    // post_raw sends an empty body, while act would send an empty JSON object by default and so
    // miss this case.
    auto res = host.client.post_raw(room + "/" + action, "");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << action << ": " << res->body;
    EXPECT_EQ(body_of(host.client.get(room))["room"]["roundState"], round_state) << action;
  }
}

TEST_F(Rooms, WrongPasswordsLockTheCodeForThatPlayerAndPasswordsAreStoredHashed) {
  Player host = player("Keeper");
  Player guesser = player("Guesser");
  Player friend_ = player("Friend");
  std::string code = create_room(host, {{"password", "Sesame12"}});
  auto stored = app.database().with([&](Connection& conn) {
    return conn.value<std::string>("SELECT password_hash FROM rooms WHERE code = ?", code);
  });
  ASSERT_TRUE(stored && *stored);
  // rfind with position 0 looks at the start alone, so this checks a prefix: the stored text must
  // be an Argon2id hash.
  EXPECT_EQ((*stored)->rfind("$argon2id$", 0), 0u) << **stored;

  // A join without a password is refused but not counted as a guess. If it counted, wrong4 would
  // already be the fifth failure and bring the lock, yet it still gets the plain 403.
  auto bare = join(guesser, code);
  EXPECT_EQ(status_of(bare), 403);
  EXPECT_EQ(body_of(bare)["code"], "ROOM_PASSWORD");
  EXPECT_EQ(body_of(bare)["error"], "该房间需要密码");
  for (int attempt = 1; attempt <= 4; ++attempt) {
    auto wrong = join(guesser, code, "wrong" + std::to_string(attempt));
    EXPECT_EQ(status_of(wrong), 403);
    EXPECT_EQ(body_of(wrong)["code"], "ROOM_PASSWORD") << attempt;
  }
  auto locked = join(guesser, code, "wrong5");
  EXPECT_EQ(status_of(locked), 429);
  EXPECT_EQ(body_of(locked)["code"], "ROOM_PASSWORD_LOCKED");
  auto until = body_of(locked)["lockedUntilMs"].get<std::int64_t>();
  EXPECT_GT(until, app.clock().now_ms() + 60'000);
  // This is the guesser's seventh join, under the ten a minute a player may send, so the refusals
  // are the lock's and not the rate limit's.
  EXPECT_EQ(body_of(join(guesser, code, "Sesame12"))["code"], "ROOM_PASSWORD_LOCKED") << "even the right one waits";
  json check = body_of(guesser.client.get("/api/team/rooms/" + code + "/join-check"));
  EXPECT_EQ(check["hasPassword"], true);
  EXPECT_GT(check["lockedUntilMs"].get<std::int64_t>(), app.clock().now_ms());

  EXPECT_EQ(status_of(join(friend_, code, "sEsAmE12")), 200)
      << "the lock is the guesser's alone, and letter case is no part of a password";
  // An empty password asks for removal, unlike one left out, which keeps the stored hash.
  EXPECT_EQ(status_of(act(host, code, "settings", {{"password", ""}})), 200);
  EXPECT_EQ(body_of(host.client.get("/api/team/rooms/" + code))["room"]["hasPassword"], false);
}

// A host acting on a member who has just left still holds the room: the refusal is a 409,
// never the 403/404 that pages read as "the room is gone".
TEST_F(Rooms, ActingOnAMemberWhoJustLeftIsARefusalInsideTheRoom) {
  Player host = player("Warden");
  Player mate = player("Drifter");
  std::string code = create_room(host, {{"kind", "custom"}, {"era", "三傻"}});
  ASSERT_EQ(status_of(join(mate, code)), 200);
  ASSERT_EQ(status_of(act(mate, code, "leave")), 200);
  struct {
    const char* action;
    json body;
  } cases[] = {
      {"kick", {{"userId", mate.id}}},
      {"move-seat", {{"slot", 3}, {"userId", mate.id}}},
      {"member-mute", {{"userId", mate.id}, {"muted", true}}},
  };
  for (const auto& c : cases) {
    auto res = act(host, code, c.action, c.body);
    EXPECT_EQ(status_of(res), 409) << c.action << ": " << res->body;
    EXPECT_EQ(body_of(res)["code"], "ROOM_MEMBER_NOT_FOUND") << c.action;
    // Asked after each action, since the 409 alone would not show that the host kept the seat.
    EXPECT_EQ(status_of(host.client.get("/api/team/rooms/" + code)), 200) << "the host still holds the room";
  }
}

TEST_F(Rooms, CodesAreSixCapitalLettersOrDigits) {
  Player someone = player("Someone");
  // One fault each: small letters, five characters, seven, a dash, and an escape. %41 stands for
  // A, so the path reads ABC12 once decoded, which is five characters, while the join sends the
  // text as it is, percent sign included; both forms are refused.
  for (const char* code : {"abc123", "ABC12", "ABC1234", "ABC-12", "%41BC12"}) {
    std::string path = std::string("/api/team/rooms/") + code;
    EXPECT_EQ(status_of(someone.client.get(path)), 400) << code;
    EXPECT_EQ(status_of(someone.client.get(path + "/join-check")), 400) << code;
    EXPECT_EQ(status_of(someone.client.post(path + "/slot", {{"relic", ""}})), 400) << code;
    EXPECT_EQ(status_of(join(someone, code)), 400) << code;
  }
  EXPECT_EQ(status_of(someone.client.get("/api/team/rooms/ZZZZZZ")), 404);
  // For an unknown code join-check answers with a body saying so, where asking for the room itself
  // gives 404.
  EXPECT_EQ(body_of(someone.client.get("/api/team/rooms/ZZZZZZ/join-check")), json({{"exists", false}}));
  // Joins are limited per player: ten a minute, these five and five more.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(status_of(join(someone, "ZZZZZZ")), 404);
  auto limited = join(someone, "ZZZZZZ");
  EXPECT_EQ(status_of(limited), 429);
  EXPECT_EQ(body_of(limited)["code"], "RATE_LIMITED");
  EXPECT_FALSE(limited->get_header_value("Retry-After").empty());
}

TEST_F(Rooms, OnlyAdministratorsObserveAndObserversHoldNoSeat) {
  Player host = player("Owner");
  Player stranger = player("Stranger");
  Player admin = administrator();
  std::string code = create_room(host, {{"isPublic", false}});
  EXPECT_EQ(body_of(stranger.client.get("/api/team/rooms/" + code))["code"], "ROOM_NOT_MEMBER");
  EXPECT_EQ(status_of(stranger.client.get("/api/team/rooms/" + code)), 403);
  json seen = body_of(admin.client.get("/api/team/rooms/" + code));
  EXPECT_EQ(seen["observing"], true);
  EXPECT_EQ(seen["members"].size(), 1u);
  EXPECT_EQ(status_of(act(admin, code, "continue")), 409) << "observing is not hosting";

  json lobby = body_of(stranger.client.get("/api/team/lobby"));
  EXPECT_EQ(lobby["rooms"].size(), 0u) << "a private room is not listed";
  json own = body_of(host.client.get("/api/team/lobby"));
  // The same private room is listed for its own member, so the list depends on who asks and not on
  // isPublic alone.
  ASSERT_EQ(own["rooms"].size(), 1u);
  EXPECT_EQ(own["myRoom"]["code"], code);
  EXPECT_EQ(own["rooms"][0]["isMine"], true);
  EXPECT_EQ(own["rooms"][0]["memberCount"], 1);
}

// The rows tell one story: mate starts in seat 1, finds its role fixed by the host, moves to 5,
// where a role can be chosen, and is then moved to 3 by the host. Seats run from 0 to 5, so a role
// for slot 6 is a 400, while a taken seat or a missing right is a 409.
TEST_F(Rooms, CustomRoomsHaveRolesSeatMovesAndSixSeats) {
  Player host = player("Captain");
  Player mate = player("Crew");
  std::string code = create_room(host, {{"kind", "custom"}, {"era", "三傻"}, {"maxMembers", 6}});
  ASSERT_EQ(status_of(join(mate, code)), 200);
  struct Step {
    Player* who;
    const char* action;
    json body;
    int status;
  } steps[] = {
      {&mate, "slot-role", {{"slot", 1}, {"role", "Saryn"}}, 409},
      {&host, "slot-role", {{"slot", 6}, {"role", "Saryn"}}, 400},
      {&host, "slot-role", {{"slot", 1}, {"role", "Saryn"}}, 200},
      {&mate, "slot", {{"role", "Volt"}}, 409},  // the host fixed this seat
      {&mate, "move-seat", {{"slot", 0}}, 409},  // taken by the host
      {&mate, "move-seat", {{"slot", 5}}, 200},
      {&mate, "slot", {{"role", "Volt"}}, 200},
      {&mate, "move-seat", {{"slot", 2}, {"userId", host.id}}, 409},
      {&host, "move-seat", {{"slot", 3}, {"userId", mate.id}}, 200},
      {&mate, "slot", {{"relic", "古纪 A1"}}, 409},
      {&host, "continue", json::object(), 409},
  };
  for (const auto& s : steps) {
    auto res = act(*s.who, code, s.action, s.body);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, s.status) << s.action << " " << s.body.dump() << ": " << res->body;
  }
  json state = body_of(host.client.get("/api/team/rooms/" + code));
  // The fixed role belongs to the seat: it stays on 1 after mate has moved away.
  EXPECT_EQ(state["room"]["requiredRoles"][1], "Saryn");
  // members is not indexed by seat: mate is second in the list while sitting in slot 3. The role
  // chosen in seat 5 moved along.
  EXPECT_EQ(state["members"][1]["slot"], 3);
  EXPECT_EQ(state["members"][1]["role"], "Volt");
}

TEST_F(Rooms, LeavingKickingAndDisbanding) {
  Player host = player("Leader");
  Player mate = player("Member");
  Player admin = administrator();
  std::string code = create_room(host);
  ASSERT_EQ(status_of(join(mate, code)), 200);
  EXPECT_EQ(status_of(act(mate, code, "kick", {{"userId", host.id}})), 409);
  // A kick is no ban: the same player may join again, as happens two lines on.
  EXPECT_EQ(status_of(act(host, code, "kick", {{"userId", mate.id}})), 200);
  EXPECT_EQ(status_of(mate.client.get("/api/team/rooms/" + code)), 403);
  ASSERT_EQ(status_of(join(mate, code)), 200);
  // A guest's leave empties one seat and reports dissolved false; the host's, two lines on, ends
  // the room for those still in it.
  EXPECT_EQ(body_of(act(mate, code, "leave")), json({{"dissolved", false}}));
  ASSERT_EQ(status_of(join(mate, code)), 200);
  EXPECT_EQ(body_of(act(host, code, "leave")), json({{"dissolved", true}}));
  EXPECT_EQ(status_of(mate.client.get("/api/team/rooms/" + code)), 404) << "the host's leave closes the room";
  // The closed room no longer holds mate, although mate did not leave it; otherwise the creation
  // below would be refused with 409.
  EXPECT_EQ(body_of(mate.client.get("/api/team/lobby"))["myRoom"], nullptr);

  std::string second = create_room(mate);
  // The former host is an outsider in this room and gets 409, while the administrator may disband
  // it without a seat.
  EXPECT_EQ(status_of(act(host, second, "disband")), 409);
  EXPECT_EQ(status_of(act(admin, second, "disband")), 200);
  EXPECT_EQ(status_of(mate.client.get("/api/team/rooms/" + second)), 404);
}

TEST_F(Rooms, NamesAndErasRefuseControlsAndDirectionMarks) {
  Player host = player("Namer");
  // The names and types here have three characters at most, so a 400 cannot come from the length
  // limits. The accepted row is last, because the host then holds a room.
  struct {
    json fields;
    int status;
  } cases[] = {
      {{{"name", "车\xE2\x80\xAE队"}}, 400},
      {{{"name", "车\n队"}}, 400},
      {{{"name", "车\xC2\x9B队"}}, 400},
      {{{"kind", "custom"}, {"era", "钢\xE2\x81\xA6铁"}}, 400},
      {{{"kind", "custom"}, {"era", "钢铁"}}, 200},
  };
  for (const auto& c : cases) {
    json body = {
        {"name", "光辉核桃车"}, {"kind", "starchart"}, {"era", "古纪"}, {"isPublic", true}, {"lockJoin", false}};
    body.update(c.fields);
    EXPECT_EQ(status_of(host.client.post("/api/team/rooms", body)), c.status) << c.fields.dump();
  }
}

// If membership were checked just at the start of a join, both requests could pass that check and
// seat the player twice.
TEST_F(Rooms, TwoJoinsAtOnceIntoTwoRoomsSeatThePlayerOnce) {
  Player first_host = player("FirstHost");
  Player second_host = player("SecondHost");
  Player joiner = player("Joiner");
  // The password check keeps each join busy between its first look and its seat.
  const std::string codes[] = {create_room(first_host, {{"password", "Sesame12"}}),
                               create_room(second_host, {{"password", "Sesame12"}})};
  // Each thread writes its own element, and the array is read after both have been joined, so it
  // needs no lock.
  int statuses[2] = {};
  std::thread racers[2];
  for (int i = 0; i < 2; ++i) {
    // i is captured by value, as the loop moves on while the thread runs; a reference would read a
    // changed or dead index.
    racers[i] = std::thread([&, i] { statuses[i] = status_of(join(joiner, codes[i], "Sesame12")); });
  }
  for (auto& racer : racers) racer.join();
  // Either room may win, so the answers are sorted: the pair is 200 and 409 whichever came first.
  std::sort(std::begin(statuses), std::end(statuses));
  EXPECT_EQ(statuses[0], 200);
  EXPECT_EQ(statuses[1], 409);
}

}  // namespace
}  // namespace cv::service
