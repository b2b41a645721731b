// Ratings and blocks as tables, without HTTP: when a rating counts, who may be blocked, and how
// a block takes apart a room the two share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/team/block_rules.hpp"
#include "service/team/rating_rules.hpp"

namespace cv::service::team {
namespace {

// Hand-built facts go into check_rating and check_block, and a hand-built room into split_room,
// and the outcome is compared with a table row. Rating rows start from the accepted facts of
// may_rate and change at most one of them, so a refusal points at that one fact. code_of turns an
// empty verdict into empty text, which lets accepted and refused rows share the same comparison.
constexpr std::int64_t host = 1, mate = 2, other = 3, outsider = 4;

std::string code_of(const Verdict& verdict) {
  return verdict ? verdict->code : "";
}

// The values are positional. Swapping two of the bool fields in RatingFacts would still compile
// here but change what the facts say. The last one, rated_today, has to start as false.
RatingFacts may_rate() {
  return {mate, other, 1, true, true, true, false};
}

TEST(ModerationRules, ARatingNeedsASettledRoundTogetherAndCountsOncePerDay) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(RatingFacts&);
    int status;
    std::string code;
  };
  const std::vector<Case> cases = {
      {"a good rating", [](RatingFacts&) {}, 0, ""},
      {"a bad rating", [](RatingFacts& f) { f.score = -1; }, 0, ""},
      {"a score of 2", [](RatingFacts& f) { f.score = 2; }, 400, "BAD_REQUEST"},
      {"a score of 0", [](RatingFacts& f) { f.score = 0; }, 400, "BAD_REQUEST"},
      {"oneself", [](RatingFacts& f) { f.rated = f.rater; }, 400, "RATING_SELF"},
      {"a closed or unknown room", [](RatingFacts& f) { f.room_open = false; }, 404, "ROOM_NOT_FOUND"},
      {"a room the rater left", [](RatingFacts& f) { f.rater_seated = false; }, 403, "ROOM_NOT_MEMBER"},
      {"no settled round together", [](RatingFacts& f) { f.shared_round = false; }, 409, "RATING_NOT_SHARED"},
      {"a second rating today", [](RatingFacts& f) { f.rated_today = true; }, 409, "RATING_ONCE_A_DAY"},
  };
  for (const auto& c : cases) {
    RatingFacts facts = may_rate();
    c.change(facts);
    Verdict verdict = check_rating(facts);
    EXPECT_EQ(code_of(verdict), c.code) << c.what;
    EXPECT_EQ(verdict ? verdict->status : 0, c.status) << c.what;
  }
}

TEST(ModerationRules, ADayRunsFromUtcMidnightToUtcMidnight) {
  constexpr std::int64_t midnight = 1'797'552'000'000;  // 2026-12-18T00:00:00Z
  // The constant is exactly 20805 days of 86'400'000 ms. Adding 86'399'999 stays on the last
  // millisecond of that day, one more starts day 20806, and one millisecond before midnight
  // belongs to day 20804.
  EXPECT_EQ(rating_day(midnight), rating_day(midnight + 86'399'999));
  EXPECT_EQ(rating_day(midnight) + 1, rating_day(midnight + 86'400'000));
  EXPECT_EQ(rating_day(midnight) - 1, rating_day(midnight - 1));
}

TEST(ModerationRules, ABlockNeedsSomeoneElseWhoExistsWithinTheLimit) {
  struct Case {
    const char* what;
    BlockFacts facts;
    int status;
    std::string code;
  };
  // The last number is how many blocks the player already holds. With max_blocks - 1 the new block
  // takes the final place; with max_blocks a new target is refused, but a target already on the
  // list passes because it needs no further place.
  const std::vector<Case> cases = {
      {"another player", {1, 2, true, false, 0}, 0, ""},
      {"oneself", {1, 1, true, false, 0}, 400, "BLOCK_SELF"},
      {"nobody", {1, 2, false, false, 0}, 404, "BLOCK_TARGET_NOT_FOUND"},
      {"the last place", {1, 2, true, false, max_blocks - 1}, 0, ""},
      {"a full list", {1, 2, true, false, max_blocks}, 409, "BLOCK_LIMIT"},
      {"one already on a full list", {1, 2, true, true, max_blocks}, 0, ""},
  };
  for (const auto& c : cases) {
    Verdict verdict = check_block(c.facts);
    EXPECT_EQ(code_of(verdict), c.code) << c.what;
    EXPECT_EQ(verdict ? verdict->status : 0, c.status) << c.what;
  }
}

RoomSnapshot room_of_three() {
  RoomSnapshot room;
  room.room.host_user_id = host;
  for (std::int64_t user : {host, mate, other}) {
    Member m;
    m.user_id = user;
    // Ids 1, 2 and 3 get slots 0, 1 and 2.
    m.slot = static_cast<int>(user) - 1;
    room.members.push_back(m);
  }
  return room;
}

TEST(ModerationRules, ABlockSplitsASharedRoomTheHostKeeps) {
  struct Case {
    const char* what;
    std::int64_t blocker, target;
    Split split;
    std::vector<std::int64_t> left_seated;
  };
  // The host never loses the seat: a host's block removes the target, a member's block removes the
  // blocker. When mate blocks other, it is therefore mate who goes. If either of the two is not
  // seated, nobody moves.
  const std::vector<Case> cases = {
      {"the host blocks a member", host, mate, Split::kicked, {host, other}},
      {"a member blocks the host", mate, host, Split::left, {host, other}},
      {"a member blocks a member", mate, other, Split::left, {host, other}},
      {"a member blocks an outsider", mate, outsider, Split::none, {host, mate, other}},
      {"an outsider blocks the host", outsider, host, Split::none, {host, mate, other}},
  };
  for (const auto& c : cases) {
    RoomSnapshot room = room_of_three();
    // split_room edits the room it is given, so each row needs a fresh one.
    EXPECT_EQ(split_room(room, c.blocker, c.target), c.split) << c.what;
    std::vector<std::int64_t> seated;
    for (const auto& m : room.members) seated.push_back(m.user_id);
    // The comparison is sensitive to order, so the members who stay must also keep their sequence.
    EXPECT_EQ(seated, c.left_seated) << c.what;
    EXPECT_FALSE(room.room.closed) << c.what;
  }
}

}  // namespace
}  // namespace cv::service::team
