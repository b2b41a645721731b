// The host's room settings as a table, without HTTP: who may change them, what a running
// round allows, and which fields stay when a change leaves them out.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "service/team/room_rules.hpp"

namespace cv::service::team {
namespace {

// The ids double as seats in room_of, where a user takes slot id - 1: host gets 0 and mate 1.
// stranger is not put among the members, so its row shows what someone outside the room is told.
constexpr std::int64_t host = 1, mate = 2, stranger = 3;

// Kind comes before era here, while era_and_kind takes era first. Both are strings, so a swapped
// pair compiles and merely tests something else.
RoomSnapshot room_of(const std::string& kind, const std::string& era, int seats = standard_seats) {
  RoomSnapshot room;
  room.room.kind = kind;
  room.room.era = era;
  room.room.name = "车";
  room.room.host_user_id = host;
  room.room.max_members = seats;
  room.room.recommend_mode = "platinum";
  for (std::int64_t user : {host, mate}) {
    Member member;
    member.user_id = user;
    member.slot = static_cast<int>(user - 1);
    room.members.push_back(member);
  }
  return room;
}

// Sets just these two fields. The rest stay unset, which change_settings reads as "keep what the
// room has".
SettingsChange era_and_kind(const std::string& era, const std::string& kind) {
  SettingsChange change;
  change.era = era;
  change.kind = kind;
  return change;
}

SettingsChange renamed(const std::string& name) {
  SettingsChange change;
  change.name = name;
  return change;
}

// One row: the room, who asks, and the change asked for. status and code are the expected refusal;
// when status is 0 the code is not read.
struct Case {
  const char* what;
  RoomSnapshot room;
  std::int64_t user;
  SettingsChange change;
  int status;  // 0: allowed
  std::string code;
};

// gtest finds this through the namespace of Case; without it a failing row would be printed as raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

RoomSnapshot running(RoomSnapshot room) {
  room.room.round_state = "running";
  room.room.round_number = 1;
  return room;
}

class SettingsRules : public ::testing::TestWithParam<Case> {};

TEST_P(SettingsRules, OnlyTheHostAndNeverTheRoundsEraWhileItRuns) {
  // GetParam gives a const reference into the table, and change_settings edits the room it is
  // handed, so the row is copied first.
  Case c = GetParam();
  Room before = c.room.room;
  Verdict verdict = change_settings(c.room, c.user, c.change);
  // An empty verdict means allowed, and the row ends here. What an accepted change writes is
  // checked by the outcome test below.
  if (c.status == 0) {
    EXPECT_FALSE(verdict) << c.what << ": " << (verdict ? verdict->text : "");
    return;
  }
  ASSERT_TRUE(verdict) << c.what;
  EXPECT_EQ(verdict->status, c.status) << c.what;
  EXPECT_EQ(verdict->code, c.code) << c.what;
  EXPECT_EQ(c.room.room.name, before.name) << "a refused change changes nothing";
  EXPECT_EQ(c.room.room.era, before.era);
}

// Rows are numbered instead of named by their text, because gtest allows no spaces or colons in a
// test name. A row put in the middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsRules,
    ::testing::Values(
        Case{"the host renames", room_of("starchart", "古纪"), host, renamed("夜车"), 0, ""},
        Case{"a member renames", room_of("starchart", "古纪"), mate, renamed("夜车"), 409, "ROOM_HOST_ONLY"},
        Case{"one not seated renames", room_of("starchart", "古纪"), stranger, renamed("夜车"), 403, "ROOM_NOT_MEMBER"},
        Case{"running: the same era and kind", running(room_of("starchart", "中纪")), host,
             [] {
               // Neither helper sets all three fields, so the change is built in place. A new name
               // beside the round's own era and kind must pass: the round forbids changing those
               // two, not sending them.
               SettingsChange change = era_and_kind("中纪", "starchart");
               change.name = "夜车";
               return change;
             }(),
             0, ""},
        Case{"running storm: the same era and kind", running(room_of("storm", "安魂")), host,
             era_and_kind("安魂", "storm"), 0, ""},
        Case{"running: another era", running(room_of("starchart", "中纪")), host, era_and_kind("前纪", "starchart"),
             409, "ROOM_ROUND_RUNNING"},
        Case{"running: another kind", running(room_of("starchart", "中纪")), host, era_and_kind("中纪", "storm"), 409,
             "ROOM_ROUND_RUNNING"},
        Case{"running: a member's same era", running(room_of("starchart", "中纪")), mate,
             era_and_kind("中纪", "starchart"), 409, "ROOM_HOST_ONLY"},
        Case{"a starchart room turns custom", room_of("starchart", "古纪"), host, era_and_kind("钢铁", "custom"), 0,
             ""},
        Case{"a custom room turns starchart", room_of("custom", "三傻"), host, era_and_kind("前纪", "starchart"), 0,
             ""},
        Case{"a six-seat room turns starchart", room_of("custom", "三傻", custom_room_seats), host,
             era_and_kind("前纪", "starchart"), 409, "ROOM_SEATS_FIXED"},
        Case{"a starchart room with a custom type", room_of("starchart", "古纪"), host,
             era_and_kind("钢铁", "starchart"), 400, "BAD_REQUEST"},
        Case{"a custom type of seven", room_of("custom", "三傻"), host, era_and_kind("一二三四五六七", "custom"), 400,
             "BAD_REQUEST"},
        Case{"a name of nine", room_of("starchart", "古纪"), host, renamed("一二三四五六七八九"), 400, "BAD_REQUEST"},
        Case{"an empty name", room_of("starchart", "古纪"), host, renamed(""), 400, "BAD_REQUEST"}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(SettingsRulesOutcome, FieldsLeftOutStayAndThePasswordHashIsSetOrRemoved) {
  RoomSnapshot room = room_of("storm", "安魂");
  room.room.is_public = true;
  room.room.password_hash = "old-hash";
  SettingsChange change;
  change.join_locked = true;
  change.friend_bypass = true;
  // The field has two layers: unset keeps the stored hash, set with a value replaces it, and set
  // but empty removes it.
  change.password_hash = std::optional<std::string>{"new-hash"};
  ASSERT_FALSE(change_settings(room, host, change));
  EXPECT_EQ(room.room.kind, "storm");
  EXPECT_EQ(room.room.era, "安魂");
  EXPECT_EQ(room.room.name, "车");
  EXPECT_TRUE(room.room.is_public);
  EXPECT_TRUE(room.room.join_locked);
  EXPECT_TRUE(room.room.friend_bypass);
  EXPECT_EQ(room.room.password_hash, std::optional<std::string>{"new-hash"});

  SettingsChange removal;
  // The typed empty optional matters: assigning {} or std::nullopt would unset the outer layer,
  // which means keep, and "new-hash" would stay.
  removal.password_hash = std::optional<std::string>{};
  ASSERT_FALSE(change_settings(room, host, removal));
  EXPECT_FALSE(room.room.password_hash);
}

}  // namespace
}  // namespace cv::service::team
