// The room rules as tables, without HTTP: who may do what to a room, and with which status.
// Refusals inside a room the caller holds are 409, so that pages keep the room.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "service/team/room_rules.hpp"

namespace cv::service::team {
namespace {

// Runs the room rules on small rooms built in memory and compares their verdicts, where an empty
// verdict means allowed and a filled one carries status, code and text. Each table row starts from
// a fresh room_of(), may alter it through before, then runs one rule on that same object. The
// outcome test looks at the room after allowed rules instead of at the verdict. The ids hold
// throughout: host and mate are seated, stranger is not.
constexpr std::int64_t host = 1, mate = 2, stranger = 3;

Member seated(std::int64_t user, int slot) {
  Member member;
  member.user_id = user;
  member.slot = slot;
  return member;
}

// The host's id must match the member in slot 0, since the rules are asked about the host by id.
// Two of the default four seats stay free.
RoomSnapshot room_of(const std::string& kind, int seats = 4) {
  RoomSnapshot room;
  room.room.kind = kind;
  room.room.era = kind == "custom" ? "三傻" : "古纪";
  room.room.name = "车";
  room.room.host_user_id = host;
  room.room.max_members = seats;
  room.members = {seated(host, 0), seated(mate, 1)};
  return room;
}

// Slot 0 is already the host's. The rows that admit a newcomer expect a refusal, so the seat it
// would get is not checked.
Member newcomer(std::int64_t user) {
  return seated(user, 0);
}

// before may be null when the plain room will do. std::function lets a row hold captureless
// lambdas as well as the capturing one from kicked_by_host().
struct Case {
  const char* what;
  std::string kind;
  std::function<void(RoomSnapshot&)> before;
  std::function<Verdict(RoomSnapshot&)> rule;
  int status;  // 0: allowed
  // Not compared when status is 0, so allowed rows leave it empty.
  std::string code;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// without it a failing row would print as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

class RoomRules : public ::testing::TestWithParam<Case> {};

TEST_P(RoomRules, DecideAndRefuseWithTheStatusRule) {
  const Case& c = GetParam();
  RoomSnapshot room = room_of(c.kind);
  // A row's nullptr becomes an empty std::function, and calling one throws std::bad_function_call.
  if (c.before) c.before(room);
  Verdict verdict = c.rule(room);
  if (c.status == 0) {
    EXPECT_FALSE(verdict) << c.what << ": " << (verdict ? verdict->code : "");
    return;
  }
  // ASSERT ends the test here, before the lines below dereference an empty verdict.
  ASSERT_TRUE(verdict) << c.what;
  EXPECT_EQ(verdict->status, c.status) << c.what;
  EXPECT_EQ(verdict->code, c.code) << c.what;
  EXPECT_FALSE(verdict->text.empty()) << c.what;
}

// The id is captured by value because the lambda outlives this call: it is stored in the table and
// run later.
auto kicked_by_host(std::int64_t who) {
  return [who](RoomSnapshot& r) { return kick(r, host, who); };
}

// Tests are named by index, such as case0, because GoogleTest does not accept the spaces in the
// what texts as names. Inserting a row therefore renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, RoomRules,
    ::testing::Values(
        Case{"host kicks a member", "starchart", nullptr, kicked_by_host(mate), 0, ""},
        Case{"member kicks the host", "starchart", nullptr, [](RoomSnapshot& r) { return kick(r, mate, host); }, 409,
             "ROOM_HOST_ONLY"},
        Case{"host kicks one who left", "starchart", [](RoomSnapshot& r) { (void)leave(r, mate); },
             kicked_by_host(mate), 409, "ROOM_MEMBER_NOT_FOUND"},
        Case{"host kicks itself", "starchart", nullptr, kicked_by_host(host), 400, "BAD_REQUEST"},
        Case{"host moves one who left", "custom", [](RoomSnapshot& r) { (void)leave(r, mate); },
             [](RoomSnapshot& r) { return move_seat(r, host, 3, mate); }, 409, "ROOM_MEMBER_NOT_FOUND"},
        Case{"host mutes one who left", "custom", [](RoomSnapshot& r) { (void)leave(r, mate); },
             [](RoomSnapshot& r) { return mute_member(r, host, mate, true); }, 409, "ROOM_MEMBER_NOT_FOUND"},
        Case{"member takes a role the host fixed", "custom",
             [](RoomSnapshot& r) { (void)set_required_role(r, host, 1, "Saryn"); },
             [](RoomSnapshot& r) {
               // Slot 1 is mate's own seat, so the refusal comes from the role fixed there and not
               // from touching someone else's slot.
               return change_slot(r, mate, {SlotChange::Field::role, "Volt"}, 0);
             },
             409, "ROOM_ROLE_FIXED"},
        Case{"member starts a round", "starchart", nullptr, [](RoomSnapshot& r) { return continue_round(r, mate, 0); },
             409, "ROOM_HOST_ONLY"},
        Case{"relic while the round runs", "starchart", [](RoomSnapshot& r) { r.room.round_state = "running"; },
             [](RoomSnapshot& r) {
               return change_slot(r, mate, {SlotChange::Field::relic, "古纪 A1"}, 0);
             },
             409, "ROOM_ROUND_RUNNING"},
        Case{"a full room", "starchart",
             [](RoomSnapshot& r) {
               // Two seated plus these two make 4, equal to max_members, so the newcomer would be
               // the fifth.
               r.members.push_back(seated(8, 2));
               r.members.push_back(seated(9, 3));
             },
             [](RoomSnapshot& r) { return admit(r, newcomer(stranger)); }, 409, "ROOM_FULL"},
        Case{"a locked room", "starchart", [](RoomSnapshot& r) { r.room.join_locked = true; },
             [](RoomSnapshot& r) { return admit(r, newcomer(stranger)); }, 403, "ROOM_JOIN_LOCKED"},
        Case{"a stranger leaves", "starchart", nullptr, [](RoomSnapshot& r) { return leave(r, stranger); }, 403,
             "ROOM_NOT_MEMBER"},
        Case{"a member disbands", "starchart", nullptr, [](RoomSnapshot& r) { return disband(r, mate, false); }, 409,
             "ROOM_HOST_ONLY"},
        Case{"an administrator disbands", "starchart", nullptr,
             [](RoomSnapshot& r) { return disband(r, stranger, true); }, 0, ""},
        Case{"a stranger says goodbye", "starchart", nullptr, [](RoomSnapshot& r) { return say_goodbye(r, stranger); },
             403, "ROOM_NOT_MEMBER"},
        Case{"chat in a starchart room", "starchart", nullptr,
             [](RoomSnapshot& r) { return may_speak(r, mate, false); }, 409, "ROOM_CUSTOM_ONLY"},
        Case{"a muted member speaks", "custom", [](RoomSnapshot& r) { r.member(mate)->chat_muted = true; },
             [](RoomSnapshot& r) { return may_speak(r, mate, false); }, 409, "ROOM_CHAT_MUTED"},
        Case{"everyone muted but the host", "custom", [](RoomSnapshot& r) { r.room.chat_muted_all = true; },
             [](RoomSnapshot& r) { return may_speak(r, host, false); }, 0, ""},
        Case{"an observing administrator speaks", "custom", [](RoomSnapshot& r) { r.room.chat_muted_all = true; },
             [](RoomSnapshot& r) { return may_speak(r, stranger, true); }, 0, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// leave() takes the member off the list, 2 - 1 = 1, while say_goodbye() keeps it and sets gone.
// disband() closes the room but leaves both members listed.
TEST(RoomRulesOutcome, LeavingGoodbyeAndDisbandChangeTheRoom) {
  struct {
    const char* what;
    std::function<Verdict(RoomSnapshot&)> rule;
    bool closed;
    std::size_t members;
    bool mate_gone;
  } cases[] = {
      {"a member leaves", [](RoomSnapshot& r) { return leave(r, mate); }, false, 1, false},
      {"the host leaves: the room closes", [](RoomSnapshot& r) { return leave(r, host); }, true, 1, false},
      {"goodbye keeps the seat, away", [](RoomSnapshot& r) { return say_goodbye(r, mate); }, false, 2, true},
      {"the host disbands", [](RoomSnapshot& r) { return disband(r, host, false); }, true, 2, false},
  };
  for (const auto& c : cases) {
    RoomSnapshot room = room_of("starchart");
    // The call inside the assertion is what changes the room; the checks below read its result.
    ASSERT_FALSE(c.rule(room)) << c.what;
    EXPECT_EQ(room.room.closed, c.closed) << c.what;
    EXPECT_EQ(room.members.size(), c.members) << c.what;
    const Member* m = room.member(mate);
    // member() gives null for someone no longer listed, which counts as not gone. That is why "a
    // member leaves" expects false here.
    EXPECT_EQ(m && m->gone, c.mate_gone) << c.what;
  }
}

TEST(RoomRulesOutcome, PasswordsCompareWithoutLetterCase) {
  struct {
    const char* typed;
    const char* key;
  } cases[] = {{"ABC123", "ABC123"}, {"abc123", "ABC123"}, {"aBc123", "ABC123"}, {"7890", "7890"}};
  // Letters become upper case and digits stay, so two spellings match once both are turned into
  // keys.
  for (const auto& c : cases) EXPECT_EQ(room_password_key(c.typed), c.key) << c.typed;
}

}  // namespace
}  // namespace cv::service::team
