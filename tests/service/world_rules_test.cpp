// The world's rules as tables, without HTTP: cycles against their real lengths and anchors,
// the seeded rotations, the subscription checks and what falls due, the adversary reports.
#include <gtest/gtest.h>

#include <set>

#include "service/core/clock.hpp"
#include "service/world/adversary_rules.hpp"
#include "service/world/cycles.hpp"
#include "service/world/errors.hpp"
#include "service/world/modules.hpp"
#include "service/world/subscription_rules.hpp"
#include "service/world/world_events.hpp"
#include "service/world/world_time.hpp"

namespace cv::service::world {
namespace {

using nlohmann::json;

// The first moment starts a day on cetus, the second is that day's last millisecond, 100 minutes
// later less one. The third has 123 odd milliseconds, so the remaining time is not a whole number
// of seconds there.
constexpr std::int64_t some_moments[] = {1766346175000, 1766346175000 + 100 * minute_ms - 1, 1798761600123,
                                         1800000000000, 1812345678901};

// One full turn of a cycle: the sum of its phases' lengths in milliseconds.
std::int64_t cycle_length(const json& cycle) {
  std::int64_t sum = 0;
  for (const auto& phase : cycle["phases"]) sum += phase["ms"].get<std::int64_t>();
  return sum;
}

TEST(WorldCycles, EveryExpiryLiesAheadWithinItsPhaseAndTheNextPhaseFollows) {
  for (std::int64_t now : some_moments) {
    json cycles = cycles_data(now)["cycles"];
    ASSERT_EQ(cycles.size(), world_cycles().size());
    for (const auto& cycle : cycles) {
      std::int64_t expiry = *parse_iso_utc_millis(cycle["expiry"].get<std::string>());
      const json& phases = cycle["phases"];
      // The place of the running phase in the list, needed for its length and for finding the
      // phase after it. The search relies on stateKey being one of the listed keys.
      std::size_t index = 0;
      while (phases[index]["key"] != cycle["stateKey"]) ++index;
      std::int64_t phase_ms = phases[index]["ms"];
      // An expiry equal to now would mean the old phase is still shown at the moment the new one
      // begins. At the first moment cetus has its full 100 minutes left, so the upper bound
      // includes equality; at the second it has 1 ms left, which makes 0 whole seconds.
      EXPECT_GT(expiry, now) << cycle["id"];
      EXPECT_LE(expiry - now, phase_ms) << cycle["id"];
      EXPECT_EQ(cycle["剩余秒"], (expiry - now) / 1000) << cycle["id"];
      EXPECT_EQ(cycle["状态"], phases[index]["name"]);
      // One moment later the cycle is in its next phase, which lasts its full length.
      json after = cycles_data(expiry)["cycles"];
      // Looked up by id, so the order of the cycles does not matter. The modulo leads from the
      // last phase back to the first.
      auto same = std::find_if(after.begin(), after.end(), [&](const json& c) { return c["id"] == cycle["id"]; });
      EXPECT_EQ((*same)["stateKey"], phases[(index + 1) % phases.size()]["key"]) << cycle["id"];
      EXPECT_EQ(*parse_iso_utc_millis((*same)["expiry"].get<std::string>()) - expiry,
                phases[(index + 1) % phases.size()]["ms"].get<std::int64_t>());
    }
  }
}

TEST(WorldCycles, LengthsAreTheGamesOwn) {
  // Vallis turns in 1,600,000 ms, which is 26 minutes and 40 seconds. A cycle that is absent from
  // this map makes at() throw, so a newly added one fails here until its length is entered.
  const std::map<std::string, std::int64_t> lengths = {{"cetus", 150 * minute_ms},   {"vallis", 1'600'000},
                                                       {"cambion", 150 * minute_ms}, {"zariman", 5 * hour_ms},
                                                       {"duviri", 10 * hour_ms},     {"hollvania", 48 * minute_ms}};
  for (const auto& cycle : cycles_data(1800000000000)["cycles"]) {
    EXPECT_EQ(cycle_length(cycle), lengths.at(cycle["id"])) << cycle["id"];
  }
}

TEST(WorldCycles, AnchorsStartTheirFirstPhase) {
  struct Case {
    const char* id;
    std::int64_t at;
    const char* phase;
  };
  // The moments sit on the edges: vallis is warm up to 399,999 ms after its start and cold from
  // 400,000. Cambion is asked one millisecond before the moment at which cetus begins a day. For
  // duviri three phases of two hours have passed, so its fourth phase begins.
  const Case cases[] = {{"cetus", 1766346175000, "day"},
                        {"cetus", 1766346175000 + 100 * minute_ms, "night"},
                        {"cambion", 1766346175000 - 1, "vome"},
                        {"vallis", 1541837628000 + 399'999, "warm"},
                        {"vallis", 1541837628000 + 400'000, "cold"},
                        {"zariman", 1655182800000, "corpus"},
                        {"duviri", 52'000 + 3 * 2 * hour_ms, "anger"}};
  for (const auto& c : cases) {
    auto found =
        std::find_if(world_cycles().begin(), world_cycles().end(), [&](const CycleDef& d) { return d.id == c.id; });
    ASSERT_NE(found, world_cycles().end());
    EXPECT_EQ(found->phases[cycle_at(*found, c.at).phase].key, c.phase) << c.id << " at " << c.at;
  }
}

TEST(WorldRotation, APeriodHoldsStillAndTheNextOneChanges) {
  std::int64_t now = 1800000000000;
  // Two calls for the same moment must agree completely: the selection follows from the time
  // alone, with no chance or stored state in it.
  EXPECT_EQ(fissures_data(now), fissures_data(now));
  json fissures = fissures_data(now);
  for (const auto& fissure : fissures) {
    std::int64_t expiry = *parse_iso_utc_millis(fissure["expiry"].get<std::string>());
    std::int64_t activation = *parse_iso_utc_millis(fissure["activation"].get<std::string>());
    EXPECT_GT(expiry, now);
    EXPECT_LE(activation, now);
    // Within its life the fissure stays; once it expired its slot holds another.
    json later = fissures_data(expiry - 1);
    EXPECT_TRUE(std::any_of(later.begin(), later.end(), [&](const json& f) { return f["id"] == fissure["id"]; }));
    json next = fissures_data(expiry);
    EXPECT_TRUE(std::none_of(next.begin(), next.end(), [&](const json& f) { return f["id"] == fissure["id"]; }));
  }
  json sortie = sortie_data(now)["突击"];
  // The chosen moment is 08:00 UTC, eight hours before the daily change at 16:00, so an hour later
  // the same sortie must still run. Another value for now could cross the change and break this
  // line.
  EXPECT_EQ(sortie_data(now + hour_ms)["突击"]["boss"], sortie["boss"]);
  std::int64_t reset = *parse_iso_utc_millis(sortie["expiry"].get<std::string>());
  // The change lies at 16:00 UTC, which is midnight in UTC+8; taking 16 hours away has to leave a
  // whole number of days.
  EXPECT_EQ((reset - 16 * hour_ms) % day_ms, 0);
  EXPECT_NE(sortie_data(reset)["突击"]["expiry"], sortie["expiry"]);
}

TEST(WorldRotation, TheSteelPathFollowsItsEightWeekOrder) {
  std::int64_t now = 1800000000000;
  json week = steel_data(now);
  json next_week = steel_data(now + week_ms);
  // What is announced as next must be what the following week shows, and after eight weeks the
  // order starts again with the same entry.
  EXPECT_EQ(next_week["current"]["名称"], week["next"]["名称"]);
  EXPECT_EQ(steel_data(now + 8 * week_ms)["current"], week["current"]);
  EXPECT_EQ(week["rotation"].size(), 8u);
}

TEST(WorldRotation, TheTraderComesEveryFortnightForTwoDays) {
  // Forty fortnights after a known arrival. A millisecond earlier the trader is away, his goods
  // are hidden and this arrival is announced; 48 hours later he has already left, so the end of
  // the visit does not belong to it.
  std::int64_t arrival = 1736514000000 + 40 * 14 * day_ms;
  json before = baro_data(arrival - 1);
  EXPECT_EQ(before["active"], false);
  EXPECT_EQ(before["到达"], iso_utc_millis(arrival));
  EXPECT_TRUE(before["items"].empty());
  json during = baro_data(arrival + hour_ms);
  EXPECT_EQ(during["active"], true);
  EXPECT_EQ(during["状态"], "已到达");
  EXPECT_EQ(during["items"].size(), 12u);
  EXPECT_EQ(during["离开"], iso_utc_millis(arrival + 48 * hour_ms));
  EXPECT_EQ(baro_data(arrival + 48 * hour_ms)["active"], false);
}

TEST(WorldNames, ModulesSpeakChinese) {
  std::int64_t now = 1800000000000;
  const std::set<std::string> tiers = {"古纪", "前纪", "中纪", "后纪", "安魂", "全能"};
  for (const auto& fissure : fissures_data(now)) EXPECT_TRUE(tiers.count(fissure["era"].get<std::string>()));
  EXPECT_EQ(bounties_data(now)["syndicates"][1]["名称"], "索拉里斯联盟");
  // The package's traditional characters come out simplified.
  for (const auto& fissure : fissures_data(now))
    EXPECT_EQ(fissure["任务类型"].get<std::string>().find("殲"), std::string::npos);
}

struct SubCase {
  const char* kind;
  const char* target;
  const char* code;  // empty when accepted
};

TEST(WorldSubscriptionRules, KindAndTargetAreChecked) {
  // Nine characters plus 72 make 81, and the expected code is the one for length, not for form.
  // The string is declared before the table because the table keeps a pointer into it.
  const std::string long_target = "ostron:r=" + std::string(72, 'x');
  const SubCase cases[] = {
      {"baro", "", ""},
      {"baro", "x", "WORLD_SUB_TARGET_INVALID"},
      {"weather", "", "WORLD_SUB_KIND_INVALID"},
      {"cycle", "cetus:night", ""},
      {"cycle", "cetus:dusk", "WORLD_SUB_TARGET_INVALID"},
      {"cycle", "cetus", "WORLD_SUB_TARGET_INVALID"},
      {"fissure", "古纪", ""},
      {"fissure", "古纪:capture", ""},
      {"fissure", "any:mobile defense", ""},
      {"fissure", "钢铁", "WORLD_SUB_TARGET_INVALID"},
      {"fissure", "any:tea", "WORLD_SUB_TARGET_INVALID"},
      {"bounty", "ostron", ""},
      {"bounty", "ostron:m=capture,s=1", ""},
      {"bounty", "ostron:m=capture,x=1", "WORLD_SUB_TARGET_INVALID"},
      {"bounty", "Ost ron:m=a", "WORLD_SUB_TARGET_INVALID"},
      {"bounty", "ostron:m=", "WORLD_SUB_TARGET_INVALID"},
      {"bounty", long_target.c_str(), "WORLD_SUB_TARGET_TOO_LONG"},
  };
  for (const auto& c : cases) {
    Verdict verdict = check_kind(c.kind);
    // The target is looked at only if the kind passed, since its form depends on the kind. An
    // empty verdict means accepted, which the table writes as an empty code.
    if (!verdict) verdict = check_target(c.kind, c.target);
    EXPECT_EQ(verdict ? verdict->code : "", c.code) << c.kind << " " << c.target;
  }
}

TEST(WorldSubscriptionRules, LeadsAndDailyTimesOnlyWhereTheEventIsForeseen) {
  struct Case {
    const char* kind;
    // The lead is in minutes before the event, the other value is a minute of the day. A case sets
    // one of the two and leaves the other out.
    std::optional<std::int64_t> lead, at;
    const char* code;
  };
  // The limits from both sides: a lead of 720 minutes passes, 0 and 721 do not; a daily time of 0
  // and 1410 passes, -1 and 1440 do not. Fissures and invasions accept neither kind of value,
  // however ordinary, as nobody can know of them in advance.
  const Case cases[] = {
      {"baro", 30, std::nullopt, ""},
      {"cycle", 720, std::nullopt, ""},
      {"sortie", std::nullopt, 1410, ""},
      {"sortie", std::nullopt, 0, ""},
      {"cycle", 0, std::nullopt, "WORLD_SUB_LEAD_INVALID"},
      {"cycle", 721, std::nullopt, "WORLD_SUB_LEAD_INVALID"},
      {"sortie", std::nullopt, 1440, "WORLD_SUB_TIME_INVALID"},
      {"sortie", std::nullopt, -1, "WORLD_SUB_TIME_INVALID"},
      {"fissure", 5, std::nullopt, "WORLD_SUB_LEAD_INVALID"},
      {"invasion", std::nullopt, 600, "WORLD_SUB_LEAD_INVALID"},
  };
  for (const auto& c : cases) {
    Verdict verdict = check_timing(c.kind, c.lead, c.at);
    EXPECT_EQ(verdict ? verdict->code : "", c.code) << c.kind;
  }
}

TEST(WorldEvents, ACyclePhaseIsToldOnceItsLeadBeforeItBegins) {
  const CycleDef& cetus = world_cycles()[0];
  // Forty full turns of 150 minutes after the anchor, plus the 100 minutes of day, is where a
  // night begins. With a lead of 15 minutes the message is due 85 minutes into that turn.
  std::int64_t night = cetus.anchor_ms + 40 * 150 * minute_ms + 100 * minute_ms;
  Subscription sub{"cycle", "cetus:night", true, 15, std::nullopt};
  std::int64_t due = night - 15 * minute_ms;
  EXPECT_TRUE(due_between(sub, due - 2 * minute_ms, due - 1).empty());
  // The span excludes its start and includes its end: one that starts a millisecond before the due
  // time holds the message, one that starts exactly on it does not. Spans that join end to end
  // therefore tell an event once.
  auto told = due_between(sub, due - 1, due + minute_ms);
  ASSERT_EQ(told.size(), 1u);
  // The event is named after the beginning of the night, not after the time of telling, so its
  // name does not change with the lead.
  EXPECT_EQ(told[0].event, "cycle:" + std::to_string(night));
  EXPECT_EQ(told[0].title, "夜灵平原即将进入夜晚");
  EXPECT_TRUE(due_between(sub, due, due + 10 * minute_ms).empty());
  // Without a lead the kind's default of 5 minutes applies.
  sub.lead_min.reset();
  EXPECT_EQ(due_between(sub, night - 5 * minute_ms - 1, night - 5 * minute_ms).size(), 1u);
}

TEST(WorldEvents, ADailyReminderFallsOnItsMinuteOfChinaTime) {
  Subscription sub{"sortie", "", true, std::nullopt, 450};  // 07:30 in UTC+8 is 23:30 UTC
  // 450 minutes is 07:30, and eight hours less is 23:30 UTC on the day before. The first span ends
  // on that minute and contains it; the second starts on it and must stay silent for its twelve
  // hours.
  std::int64_t at = 20000 * day_ms + 23 * hour_ms + 30 * minute_ms;
  auto told = due_between(sub, at - minute_ms, at);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].event, "daily:" + std::to_string(at));
  EXPECT_TRUE(due_between(sub, at, at + 12 * hour_ms).empty());
}

TEST(WorldEvents, AFissureSubscriptionHearsOfNewFissuresOfItsTierAndMission) {
  std::int64_t now = 1800000000000;
  json fissure = fissures_data(now)[0];
  std::int64_t opened = *parse_iso_utc_millis(fissure["activation"].get<std::string>());
  std::string tier = fissure["era"], mission = fissure["missionKey"];
  // Three ways to ask for the same fissure: its tier with any mission, tier and mission together,
  // and the mission in any tier.
  for (const std::string& target : {tier, tier + ":" + mission, "any:" + mission}) {
    auto told = due_between({"fissure", target, true, std::nullopt, std::nullopt}, opened - 1, opened);
    // Searched by id rather than counted, because other fissures may open at the same moment and
    // be told as well.
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const Telling& t) {
      return t.event == "fissure:" + fissure["id"].get<std::string>();
    })) << target;
  }
  // Has to differ from the fissure's own mission, whichever the rotation gave it; otherwise the
  // check below would expect silence about a fissure that fits.
  std::string other = mission == "capture" ? "spy" : "capture";
  auto told = due_between({"fissure", "any:" + other, true, std::nullopt, std::nullopt}, opened - 1, opened);
  EXPECT_TRUE(std::none_of(told.begin(), told.end(),
                           [&](const Telling& t) { return t.event == "fissure:" + fissure["id"].get<std::string>(); }));
}

TEST(AdversaryRules, TheCodaBatchAlternatesAndTenetKeepsItsFive) {
  std::int64_t coda_anchor = 1742256000000;
  // The first millisecond of period 3, counted from 0 at the anchor; one millisecond less still
  // belongs to period 2.
  std::int64_t third = coda_anchor + 3 * adversary_period_ms;
  EXPECT_EQ(adversary_period("coda", third), 3);
  EXPECT_EQ(vendor_weapons("coda", 3).front(), "Coda Bassocyst");
  EXPECT_EQ(vendor_weapons("coda", 4).front(), "Coda Hema");
  EXPECT_EQ(adversary_period("coda", third - 1), 2);
  EXPECT_EQ(vendor_weapons("tenet", 7).size(), 5u);
}

TEST(AdversaryRules, ReportsNameTheVendorsWeaponAnElementAndAPerCent) {
  // Period 0 is even, like period 4 above, so Coda Hema is in this batch and the accepted cases
  // can use it.
  auto weapons = vendor_weapons("coda", 0);
  struct Case {
    StockReport report;
    const char* code;
  };
  // A per cent may be left out, and otherwise 1 to 99 are accepted while 0 and 100 are not. In
  // each refused case one field alone is wrong, so the code points to that field.
  const Case cases[] = {
      {{"Coda Hema", "heat", 35}, ""},
      {{"Coda Hema", "gas", std::nullopt}, ""},
      {{"Coda Hema", "heat", 1}, ""},
      {{"Coda Hema", "heat", 99}, ""},
      {{"Coda Hema", "heat", 0}, "WORLD_ADV_PCT_INVALID"},
      {{"Coda Hema", "heat", 100}, "WORLD_ADV_PCT_INVALID"},
      {{"Coda Hema", "blast", 30}, "WORLD_ADV_ELEMENT_INVALID"},
      {{"Coda Tysis", "heat", 30}, "WORLD_ADV_WEAPON_UNKNOWN"},
  };
  for (const auto& c : cases) {
    Verdict verdict = check_report(c.report, weapons);
    EXPECT_EQ(verdict ? verdict->code : "", c.code) << c.report.weapon_en << " " << c.report.elem;
  }
  EXPECT_EQ(check_period(4, 5)->status, 409);
  EXPECT_FALSE(check_period(5, 5));
  // The 600 characters are cut to 200, the longest note these two lines show to be accepted; one
  // character more is refused.
  EXPECT_FALSE(check_flag_note(std::string(200 * 3, 'x').substr(0, 200)));
  EXPECT_EQ(check_flag_note(std::string(201, 'x'))->code, "WORLD_ADV_NOTE_TOO_LONG");
}

TEST(AdversaryRules, WhoMayChangeAReport) {
  struct Case {
    std::optional<std::int64_t> author;
    std::int64_t user;
    bool admin, allowed;
  };
  // In order: a report without an author may be changed by an ordinary user, an author may change
  // their own, another user may not, and an administrator may even so.
  const Case cases[] = {{std::nullopt, 7, false, true}, {7, 7, false, true}, {8, 7, false, false}, {8, 7, true, true}};
  for (const auto& c : cases) EXPECT_EQ(may_edit(c.author, c.user, c.admin), c.allowed);
}

}  // namespace
}  // namespace cv::service::world
