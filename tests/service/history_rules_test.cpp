// The rules of picking and stocking settled drops and the run record's figures, as tables
// without HTTP. Refusals are 409: the page holds the room or the record they come from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/team/history_rules.hpp"

namespace cv::service::team {
namespace {

constexpr std::int64_t me = 1, mate = 2;

// An empty item stands for a seat that reported nothing. The relic and refinement defaults keep
// the tables short where they play no part.
RoundDrop drop(int slot, std::int64_t user, const std::string& item, const std::string& tier,
               const std::string& relic = "古纪 A1", const std::string& refinement = "完整") {
  return {slot, user, "u" + std::to_string(user), relic, refinement, item, tier};
}

// Two rounds: in round 2 both members took the same item, in round 1 only the mate reported.
RoomRecord record() {
  RoomRecord r{7, "光辉车", me, {}, {}};
  // Latest round first. Round ids 12 and 11 differ from the numbers 2 and 1, so code that confuses
  // the two fails.
  r.rounds = {
      {12, 2, 2000, {drop(0, me, "Forma 蓝图", "普通"), drop(1, mate, "Forma 蓝图", "普通")}},
      {11, 1, 1000, {drop(0, me, "", ""), drop(1, mate, "史提托双枪 Prime 蓝图", "稀有")}},
  };
  return r;
}

Selection pick(std::int64_t round_id, int number, int slot, const std::string& item, bool stocked = false) {
  return {round_id, number, slot, item, stocked};
}

// Writes the picks in list order, so the tables check the order as well: "R2#1! " is round 2, seat
// 1, already stocked.
std::string picks_of(const RoomRecord& r) {
  std::string out;
  for (const auto& s : r.selections) {
    out += "R" + std::to_string(s.round_number) + "#" + std::to_string(s.slot) + (s.stocked ? "!" : "") + " ";
  }
  return out;
}

// One row: the picks before, the request, and the picks after it. A toggle names the round number
// and the item, then optionally a seat and the wanted state. Without a state, the named seat is
// flipped.
struct ToggleCase {
  const char* what;
  std::vector<Selection> before;
  Toggle toggle;
  std::string refused;  // the code, or empty
  std::string after;
};

class Toggling : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(Toggling, PicksByRoundNameAndSeat) {
  const ToggleCase& c = GetParam();
  RoomRecord r = record();
  r.selections = c.before;
  Verdict verdict = toggle_selection(r, c.toggle);
  // An empty verdict means the toggle was accepted. In each refused row the picks after equal
  // those before, so a refusal must leave the record unchanged.
  EXPECT_EQ(verdict ? verdict->code : "", c.refused);
  if (verdict) {
    EXPECT_EQ(verdict->status, 409);
  }
  EXPECT_EQ(picks_of(r), c.after);
}

// A new pick goes to the end of the list, hence "R2#1 R2#0 ". Without a seat, the lowest free one
// is taken. One stocked pick blocks adding and removing in its round and leaves other rounds open.
// Cases are named by index because gtest names can't hold the spaces in the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Table, Toggling,
    ::testing::Values(
        ToggleCase{"a seat turned on", {}, {2, "Forma 蓝图", 1, std::nullopt}, "", "R2#1 "},
        ToggleCase{
            "the same seat turned off", {pick(12, 2, 1, "Forma 蓝图")}, {2, "Forma 蓝图", 1, std::nullopt}, "", ""},
        ToggleCase{"the other seat with the same item stays apart",
                   {pick(12, 2, 1, "Forma 蓝图")},
                   {2, "Forma 蓝图", 0, std::nullopt},
                   "",
                   "R2#1 R2#0 "},
        ToggleCase{"selected without a seat takes the first free one",
                   {pick(12, 2, 0, "Forma 蓝图")},
                   {2, "Forma 蓝图", std::nullopt, true},
                   "",
                   "R2#0 R2#1 "},
        ToggleCase{"unselected without a seat drops the first picked one",
                   {pick(12, 2, 1, "Forma 蓝图")},
                   {2, "Forma 蓝图", std::nullopt, false},
                   "",
                   ""},
        ToggleCase{"selecting what is all selected changes nothing",
                   {pick(12, 2, 0, "Forma 蓝图"), pick(12, 2, 1, "Forma 蓝图")},
                   {2, "Forma 蓝图", std::nullopt, true},
                   "",
                   "R2#0 R2#1 "},
        ToggleCase{"a seat whose drop is another item",
                   {},
                   {2, "史提托双枪 Prime 蓝图", 0, std::nullopt},
                   "ROOM_DROP_NOT_FOUND",
                   ""},
        ToggleCase{"a seat that reported nothing", {}, {1, "", 0, std::nullopt}, "ROOM_DROP_NOT_FOUND", ""},
        ToggleCase{"a round the user was not in", {}, {3, "Forma 蓝图", 0, std::nullopt}, "ROOM_DROP_NOT_FOUND", ""},
        ToggleCase{"a stocked pick locks its round",
                   {pick(12, 2, 0, "Forma 蓝图", true)},
                   {2, "Forma 蓝图", 1, std::nullopt},
                   "ROOM_ROUND_LOCKED",
                   "R2#0! "},
        ToggleCase{"a stocked pick cannot be taken back",
                   {pick(12, 2, 0, "Forma 蓝图", true)},
                   {2, "Forma 蓝图", 0, false},
                   "ROOM_ROUND_LOCKED",
                   "R2#0! "},
        ToggleCase{"the lock holds its own round only",
                   {pick(12, 2, 0, "Forma 蓝图", true)},
                   {1, "史提托双枪 Prime 蓝图", 1, std::nullopt},
                   "",
                   "R2#0! R1#1 "}),
    [](const ::testing::TestParamInfo<ToggleCase>& info) { return "case" + std::to_string(info.index); });

TEST(AutoSelect, PicksTheOwnDropOfOpenRoundsWithoutPicks) {
  // Pending is read before the automatic selection and already includes what it would add. In the
  // last row that is the open pick in round 1 plus the user's own drop in round 2, so 2. A stocked
  // round adds nothing.
  struct {
    const char* what;
    std::vector<Selection> before;
    std::string after;
    int pending;
  } cases[] = {
      {"nothing picked: round 2's own drop (round 1 has none of mine)", {}, "R2#0 ", 1},
      {"a manual pick in round 2 is kept", {pick(12, 2, 1, "Forma 蓝图")}, "R2#1 ", 1},
      {"a round already stocked is left", {pick(12, 2, 1, "Forma 蓝图", true)}, "R2#1! ", 0},
      {"picks of other rounds count as pending", {pick(11, 1, 1, "史提托双枪 Prime 蓝图")}, "R1#1 R2#0 ", 2},
  };
  for (const auto& c : cases) {
    RoomRecord r = record();
    r.selections = c.before;
    EXPECT_EQ(pending_drops(r), c.pending) << c.what;
    auto_select(r);
    EXPECT_EQ(picks_of(r), c.after) << c.what;
  }
}

TEST(Stocking, MarksOpenPicksOnceAndCountsTheirItems) {
  RoomRecord r = record();
  // Two open picks of one item and one pick stocked earlier. Only the open ones are counted,
  // giving 2 for that item, and the earlier one does not appear in the result.
  r.selections = {pick(12, 2, 0, "Forma 蓝图"), pick(12, 2, 1, "Forma 蓝图"),
                  pick(11, 1, 1, "史提托双枪 Prime 蓝图", true)};
  auto items = stock_selections(r);
  EXPECT_EQ(items, (std::map<std::string, std::int64_t>{{"Forma 蓝图", 2}}));
  EXPECT_EQ(picks_of(r), "R2#0! R2#1! R1#1! ");
  EXPECT_TRUE(stock_selections(r).empty()) << "a second stocking adds nothing";
  // Takes the round id, 12, and not its number, 2.
  EXPECT_TRUE(round_locked(r, 12));
}

TEST(RunRecordFigures, CountTheUsersOwnPartOfEveryRoom) {
  RoomRecord first = record();  // older: rounds at 1000 and 2000
  RoomRecord second{9, "", me, {}, {}};
  // The user sits in seat 2 here and the mate in seat 0, so the figures have to go by user and not
  // by position.
  second.rounds = {
      {21, 1, 5000, {drop(2, me, "史提托双枪 Prime 蓝图", "稀有", "古纪 A1", "光辉"), drop(0, mate, "", "")}},
  };
  second.selections = {pick(21, 1, 2, "史提托双枪 Prime 蓝图", true)};
  RunRecord run = run_record({first, second});

  EXPECT_EQ(run.stats.rooms, 2);
  EXPECT_EQ(run.stats.rounds, 3);
  // The user's own drops are the common one in round 2 of the first room and the rare one in the
  // second room. They also make up the bronze and the gold below.
  EXPECT_EQ(run.stats.drops, 2) << "the round without an own report counts no drop";
  EXPECT_EQ(run.stats.gold, 1);
  EXPECT_EQ(run.stats.silver, 0);
  EXPECT_EQ(run.stats.bronze, 1);
  EXPECT_EQ(run.stats.radiant, 1);

  ASSERT_EQ(run.rooms.size(), 2u);
  // Rooms are ordered by their latest round, 5000 against 2000, although they were passed in the
  // other way round.
  EXPECT_EQ(run.rooms[0].id, 9) << "the latest room first";
  EXPECT_EQ(run.rooms[0].pending, 0);
  EXPECT_EQ(run.rooms[1].at, 2000);
  EXPECT_EQ(run.rooms[1].rounds, 2);
  EXPECT_EQ(run.rooms[1].tiers.copper, 1);
  // Round 2 has an own drop that nobody picked or stocked yet. The other room's only drop is
  // stocked, so it has none pending.
  EXPECT_EQ(run.rooms[1].pending, 1);

  ASSERT_EQ(run.top_relics.size(), 1u);
  EXPECT_EQ(run.top_relics[0].relic, "古纪 A1");
  // Counts the user's own seat in all three rounds, including the one that reported no item. The
  // mate's seats would bring it to 6.
  EXPECT_EQ(run.top_relics[0].n, 3);
  EXPECT_EQ(run.top_relics[0].gold, 1);
}

TEST(RunRecordFigures, TopRelicsByUseThenGold) {
  std::vector<RoomRecord> records;
  RoomRecord r{1, "车", me, {}, {}};
  // The id also serves as round number and time, so each call adds a later round with a single
  // drop of the user's.
  auto round = [&](std::int64_t id, const std::string& relic, const std::string& tier) {
    r.rounds.push_back({id, static_cast<int>(id), id, {drop(0, me, "x", tier, relic)}});
  };
  round(1, "中纪 B1", "普通");
  round(2, "古纪 A1", "稀有");
  round(3, "中纪 B1", "普通");
  round(4, "前纪 C1", "普通");
  // Twelve more relics make 15 different ones, more than the list may show, so it has to be cut.
  for (int i = 0; i < 12; ++i) round(10 + i, "后纪 Z" + std::to_string(i), "普通");
  RunRecord run = run_record({r});
  ASSERT_EQ(run.top_relics.size(), top_relics_listed);
  // Used twice, it comes before the rare drop of a relic used once: use counts before gold.
  EXPECT_EQ(run.top_relics[0].relic, "中纪 B1");
  EXPECT_EQ(run.top_relics[1].relic, "古纪 A1") << "equal use: more gold first";
  EXPECT_EQ(run.top_relics[2].relic, "前纪 C1") << "then by name";
}

}  // namespace
}  // namespace cv::service::team
