// The world feature over real HTTP: the modules and their stale mark, subscriptions with
// their checks and their notifications as the service clock moves, the administrator's
// sample notification, and the adversary vendors' crowd reports.
#include <gtest/gtest.h>

#include "social_support.hpp"

namespace cv::service {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::body_of;
using testing::code_of;
using testing::Player;
using testing::status_of;
using testing::WebClient;

using WorldTest = testing::SocialTest;

// These keys name modules in the path, not subscription kinds: the module is "cycles" while the
// kind is "cycle", and "arbitration" goes with "arb". "weather" is in neither set, so the tests
// use it as the unknown name.
const char* const module_keys[] = {"status", "cycles",  "fissures", "arbitration", "invasions", "bounties", "sortie",
                                   "weekly", "circuit", "calendar", "steel",       "nightwave", "baro"};

// Reads the service's own clock, which tests push forward with advance(). Values compared with
// service times must come from here, since system time falls behind after an advance.
std::int64_t now_of(testing::RunningApp& app) {
  return app.clock().now_ms();
}

TEST_F(WorldTest, EveryModuleAnswersFreshDataForEveryone) {
  WebClient guest(app);
  for (const char* key : module_keys) {
    auto res = guest.get(std::string("/api/world/") + key);
    ASSERT_EQ(status_of(res), 200) << key;
    json body = body_of(res);
    EXPECT_EQ(body["status"], "ok") << key;
    EXPECT_EQ(body["stale"], false) << key;
    auto fetched = parse_iso_utc_millis(body["fetchedAt"].get<std::string>());
    ASSERT_TRUE(fetched) << key;
    // The fetch time may lie on either side of the service clock, so the absolute difference is
    // taken, with a minute allowed for the requests themselves.
    EXPECT_LE(std::llabs(*fetched - now_of(app)), 60'000) << key;
    EXPECT_FALSE(body["data"].empty()) << key;
  }
  EXPECT_EQ(code_of(guest.get("/api/world/weather")), "WORLD_UNKNOWN_MODULE");
  EXPECT_EQ(status_of(guest.get("/api/world/weather")), 404);
  // This path sits beside the modules but answers its own object, so only its syndicates are
  // looked at, not a status or stale mark.
  EXPECT_FALSE(body_of(guest.get("/api/world/bounty-filters"))["syndicates"].empty());
}

TEST_F(WorldTest, AModuleMarkedStaleKeepsItsCopyUntilTheMarkIsLifted) {
  Player admin = administrator();
  Player ann = player("Ann");
  EXPECT_EQ(status_of(ann.client.put("/api/admin/world/stale", {{"module", "fissures"}, {"stale", true}})), 403);
  EXPECT_EQ(code_of(admin.client.put("/api/admin/world/stale", {{"module", "weather"}, {"stale", true}})),
            "WORLD_UNKNOWN_MODULE");
  ASSERT_EQ(status_of(admin.client.put("/api/admin/world/stale", {{"module", "fissures"}, {"stale", true}})), 200);
  // Read before the clock moves, so that the later answer can be compared with it field by field.
  json marked = body_of(ann.client.get("/api/world/fissures"));
  EXPECT_EQ(marked["stale"], true);
  // Three hours let the copy age under the mark. They also make the last check meaningful, because
  // a fetch after the mark is lifted then carries a clearly different time.
  app.clock().advance(3h);
  json later = body_of(ann.client.get("/api/world/fissures"));
  EXPECT_EQ(later["stale"], true);
  EXPECT_EQ(later["fetchedAt"], marked["fetchedAt"]);
  EXPECT_EQ(later["data"], marked["data"]);
  // The mark belongs to one module: cycles, read at the same advanced time, is not stale.
  EXPECT_EQ(body_of(ann.client.get("/api/world/cycles"))["stale"], false);
  ASSERT_EQ(status_of(admin.client.put("/api/admin/world/stale", {{"module", "fissures"}, {"stale", false}})), 200);
  json fresh = body_of(ann.client.get("/api/world/fissures"));
  EXPECT_EQ(fresh["stale"], false);
  EXPECT_NE(fresh["fetchedAt"], marked["fetchedAt"]);
}

TEST_F(WorldTest, SubscriptionsAreKeptWithTheirLeadAndDailyTime) {
  Player ann = player("Ann");
  ASSERT_EQ(
      status_of(ann.client.put("/api/me/subscriptions",
                               {{"kind", "cycle"}, {"target", "cetus:night"}, {"enabled", true}, {"leadMin", 15}})),
      200);
  ASSERT_EQ(status_of(ann.client.put("/api/me/subscriptions",
                                     {{"kind", "sortie"}, {"target", ""}, {"enabled", true}, {"notifyAt", 450}})),
            200);
  ASSERT_EQ(
      status_of(ann.client.put("/api/me/subscriptions", {{"kind", "fissure"}, {"target", "古纪"}, {"enabled", true}})),
      200);
  // A write without leadMin keeps the lead; null clears it.
  ASSERT_EQ(status_of(ann.client.put("/api/me/subscriptions",
                                     {{"kind", "cycle"}, {"target", "cetus:night"}, {"enabled", false}})),
            200);
  json subs = body_of(ann.client.get("/api/me/subscriptions"));
  EXPECT_EQ(subs["defaultAt"], 450);
  // Four writes leave three entries, because the second cycle write has the same kind and target
  // as the first and updates it.
  ASSERT_EQ(subs["subs"].size(), 3u);
  // Captures subs by reference, so it searches the new list once subs is assigned again below. It
  // returns the first entry of a kind, which is enough while the test holds one target per kind,
  // and a null json when there is none.
  auto find = [&](const std::string& kind) {
    for (const auto& sub : subs["subs"]) {
      if (sub["kind"] == kind) return sub;
    }
    return json();
  };
  // Comparing the whole object also pins the names: leadMin is written but lead_min is read back,
  // and a notifyAt that was not sent reads as null.
  EXPECT_EQ(find("cycle"), json({{"kind", "cycle"},
                                 {"target", "cetus:night"},
                                 {"enabled", false},
                                 {"lead_min", 15},
                                 {"notify_at_min", nullptr}}));
  EXPECT_EQ(find("sortie")["notify_at_min"], 450);
  ASSERT_EQ(status_of(ann.client.put(
                "/api/me/subscriptions",
                {{"kind", "cycle"}, {"target", "cetus:night"}, {"enabled", true}, {"leadMin", nullptr}})),
            200);
  ASSERT_EQ(status_of(ann.client.del("/api/me/subscriptions", {{"kind", "fissure"}, {"target", "古纪"}})), 200);
  subs = body_of(ann.client.get("/api/me/subscriptions"));
  ASSERT_EQ(subs["subs"].size(), 2u);
  // The write above sent an explicit null, which clears the 15 that survived the write without the
  // field.
  EXPECT_EQ(find("cycle")["lead_min"], nullptr);
  EXPECT_TRUE(find("fissure").is_null());
  EXPECT_EQ(status_of(WebClient(app).get("/api/me/subscriptions")), 401);
}

TEST_F(WorldTest, EveryRefusedSubscriptionSaysWhy) {
  Player ann = player("Ann");
  struct Case {
    json body;
    const char* code;
  };
  // Each body breaks one rule, so the code shows which check refused it. The bounty target is 9 +
  // 80 = 89 characters long. A notifyAt of 1440 is the first value past a day's minutes, 0 to
  // 1439. A leadMin of 5 is refused for arb by kind, not size, as a cycle takes 15. Values of the
  // wrong JSON type end in BAD_REQUEST instead of a subscription code.
  const Case cases[] = {
      {{{"kind", "weather"}, {"target", ""}, {"enabled", true}}, "WORLD_SUB_KIND_INVALID"},
      {{{"kind", "cycle"}, {"target", "cetus:dusk"}, {"enabled", true}}, "WORLD_SUB_TARGET_INVALID"},
      {{{"kind", "fissure"}, {"target", "前纪:tea"}, {"enabled", true}}, "WORLD_SUB_TARGET_INVALID"},
      {{{"kind", "bounty"}, {"target", "ostron:m=" + std::string(80, 'a')}, {"enabled", true}},
       "WORLD_SUB_TARGET_TOO_LONG"},
      {{{"kind", "cycle"}, {"target", "cetus:day"}, {"enabled", true}, {"leadMin", 721}}, "WORLD_SUB_LEAD_INVALID"},
      {{{"kind", "arb"}, {"target", ""}, {"enabled", true}, {"leadMin", 5}}, "WORLD_SUB_LEAD_INVALID"},
      {{{"kind", "sortie"}, {"target", ""}, {"enabled", true}, {"notifyAt", 1440}}, "WORLD_SUB_TIME_INVALID"},
      {{{"kind", "baro"}, {"target", ""}, {"enabled", "yes"}}, "BAD_REQUEST"},
      {{{"kind", "baro"}, {"target", ""}, {"enabled", true}, {"leadMin", "5"}}, "BAD_REQUEST"},
  };
  for (const auto& c : cases) {
    auto res = ann.client.put("/api/me/subscriptions", c.body);
    EXPECT_EQ(status_of(res), 400) << c.body.dump();
    EXPECT_EQ(code_of(res), c.code) << c.body.dump();
  }
  EXPECT_EQ(code_of(ann.client.del("/api/me/subscriptions", {{"kind", "weather"}, {"target", ""}})),
            "WORLD_SUB_KIND_INVALID");
  // None of the refused writes may leave an entry behind.
  EXPECT_TRUE(body_of(ann.client.get("/api/me/subscriptions"))["subs"].empty());
}

TEST_F(WorldTest, ASubscriptionDueInTheNextMinuteIsToldOnceWhenTheClockPassesIt) {
  Player ann = player("Ann");
  // The stream is opened before the subscription exists and before the clock moves, so the
  // reminder arrives on a listening page.
  auto page = events(ann);
  // A daily reminder at the next whole minute of China time.
  std::int64_t now = now_of(app);
  // Rounds down to the minute and adds one, so due is strictly later than now: 125,000 gives
  // 180,000, and an exact 120,000 gives 180,000 too.
  std::int64_t due = (now / 60'000 + 1) * 60'000;
  // Shifts UTC by eight hours, keeps the remainder within a day and turns it into minutes. For
  // example, 16:30 UTC becomes 24:30, which wraps to 00:30 and gives 30. The shift must come
  // before the remainder, or the day would wrap at UTC midnight.
  std::int64_t minute_of_day = (due + 8 * 3'600'000) % 86'400'000 / 60'000;
  ASSERT_EQ(status_of(ann.client.put(
                "/api/me/subscriptions",
                {{"kind", "dailydeal"}, {"target", ""}, {"enabled", true}, {"notifyAt", minute_of_day}})),
            200);
  // Lands one second past the due time, a step of between 1,001 and 61,000 ms.
  app.clock().advance(std::chrono::milliseconds(due - now + 1'000));
  auto frame = page->next_of("notification");
  ASSERT_TRUE(frame);
  json data = json::parse(frame->data);
  EXPECT_EQ(data["kind"], "world");
  EXPECT_EQ(data["test"], false);
  EXPECT_EQ(data["title"], "Darvo 每日优惠 · 定时提醒");
  // Later passes, the clock moved on within the day, tell nothing more.
  app.clock().advance(30s);
  EXPECT_FALSE(page->next_of("notification", 2500ms));
  json list = body_of(ann.client.get("/api/team/notifications"));
  // Counts by kind, so notifications of other kinds in the list do not disturb the result.
  EXPECT_EQ(
      std::count_if(list["items"].begin(), list["items"].end(), [](const json& i) { return i["kind"] == "world"; }), 1);
}

TEST_F(WorldTest, TheActiveListNamesWhatASubscriptionMatchesNow) {
  Player ann = player("Ann");
  json cetus = body_of(ann.client.get("/api/world/cycles"))["data"]["cycles"][0];
  // The phase depends on the clock, so it is read from the module instead of assumed. Any phase
  // but day gets day as its counterpart, which keeps the two targets different.
  std::string now_phase = cetus["stateKey"], other = now_phase == "day" ? "night" : "day";
  for (const auto& phase : {now_phase, other}) {
    ann.client.put("/api/me/subscriptions", {{"kind", "cycle"}, {"target", "cetus:" + phase}, {"enabled", true}});
  }
  json items = body_of(ann.client.get("/api/me/subscriptions/active"))["items"];
  // Both phases are subscribed and enabled, yet only the one holding now may be listed.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["kind"], "cycle");
  EXPECT_EQ(items[0]["title"], "夜灵平原 · " + cetus["状态"].get<std::string>());
}

TEST_F(WorldTest, OnlyAnAdministratorSendsATestNotification) {
  Player admin = administrator();
  Player ann = player("Ann");
  auto page = events(admin);
  EXPECT_EQ(status_of(ann.client.post("/api/admin/test-notify", {{"kind", "baro"}, {"target", ""}})), 403);
  EXPECT_EQ(code_of(admin.client.post("/api/admin/test-notify", {{"kind", "Baro!"}})), "WORLD_SUB_KIND_INVALID");
  // The kind is valid here, so the refusal comes from the target alone.
  EXPECT_EQ(code_of(admin.client.post("/api/admin/test-notify", {{"kind", "cycle"}, {"target", "mars:day"}})),
            "WORLD_SUB_TARGET_INVALID");
  ASSERT_EQ(status_of(admin.client.post("/api/admin/test-notify", {{"kind", "cycle"}, {"target", "cetus:day"}})), 200);
  auto frame = page->next_of("notification");
  ASSERT_TRUE(frame);
  json data = json::parse(frame->data);
  EXPECT_EQ(data["kind"], "world");
  EXPECT_EQ(data["test"], true);
  // Searching backwards from position 0 can only match at the start, so this tests for the prefix
  // and leaves the rest of the title open.
  EXPECT_EQ(data["title"].get<std::string>().rfind("测试通知 · ", 0), 0u);
  // The streamed notification is also stored: the first item of the administrator's own list
  // carries the same id.
  EXPECT_EQ(body_of(admin.client.get("/api/team/notifications"))["items"][0]["id"], data["id"]);
}

// Builds a report body with a single entry. The percentage is a json value, not an int, so that a
// case can send 35.5.
json report(const std::string& vendor, std::int64_t win, const std::string& weapon, const std::string& elem, json pct) {
  return {{"vendor", vendor},
          {"win", win},
          {"entries", json::array({{{"weapon_en", weapon}, {"elem", elem}, {"pct", pct}}})}};
}

TEST_F(WorldTest, AdversaryReportsKeepTheirAuthorsRights) {
  Player admin = administrator();
  Player ann = player("Ann");
  Player bob = player("Bob");
  // The number of whole four-day windows since a fixed start, as 345,600,000 ms is 4 × 86,400,000.
  // Ten days after the start, 864,000,000 / 345,600,000 is 2.5, cut to window 2. A report must
  // name the current window.
  std::int64_t win = (now_of(app) - 1449100800000) / 345'600'000;
  ASSERT_EQ(status_of(ann.client.post("/api/adv/stock", report("tenet", win, "Tenet Exec", "heat", 35))), 200);
  json stock = body_of(bob.client.get("/api/adv/stock?vendor=tenet"));
  ASSERT_EQ(stock["entries"].size(), 1u);
  json entry = stock["entries"][0];
  EXPECT_EQ(entry["elem"], "heat");
  EXPECT_EQ(entry["pct"], 35);
  EXPECT_EQ(entry["by"]["name"], "Ann");
  EXPECT_EQ(stock["me"], json({{"id", bob.id}, {"isAdmin", false}}));
  // A guest may read the stock too, but has no identity, so "me" is null.
  EXPECT_EQ(body_of(WebClient(app).get("/api/adv/stock?vendor=tenet"))["me"], nullptr);

  // The element differs from Ann's and the report still collides with hers, so an entry is held by
  // its weapon, not by weapon and element. Ann may then change it herself, and so may the
  // administrator.
  auto taken = bob.client.post("/api/adv/stock", report("tenet", win, "Tenet Exec", "cold", 40));
  EXPECT_EQ(status_of(taken), 409);
  EXPECT_EQ(code_of(taken), "WORLD_ADV_EDIT_DENIED");
  EXPECT_EQ(status_of(ann.client.post("/api/adv/stock", report("tenet", win, "Tenet Exec", "cold", 40))), 200);
  EXPECT_EQ(body_of(admin.client.post("/api/adv/stock", report("tenet", win, "Tenet Exec", "gas", 60)))["saved"], 1);

  // Flags: one per player, never on one's own report.
  stock = body_of(bob.client.get("/api/adv/stock?vendor=tenet"));
  std::string id = stock["entries"][0]["id"];
  EXPECT_EQ(status_of(bob.client.post("/api/adv/flag", {{"stockId", id}, {"note", "明明是冰冻"}})), 200);
  EXPECT_EQ(code_of(bob.client.post("/api/adv/flag", {{"stockId", id}, {"note", ""}})), "WORLD_ADV_FLAG_REFUSED");
  // The administrator wrote this entry last and has not flagged it before, so the refusal is the
  // one for flagging one's own report.
  EXPECT_EQ(code_of(admin.client.post("/api/adv/flag", {{"stockId", id}})), "WORLD_ADV_FLAG_REFUSED");
  EXPECT_EQ(code_of(ann.client.post("/api/adv/flag", {{"stockId", id}, {"note", std::string(201, 'x')}})),
            "WORLD_ADV_NOTE_TOO_LONG");
  EXPECT_EQ(code_of(ann.client.post("/api/adv/flag", {{"stockId", "999999"}})), "WORLD_ADV_ENTRY_NOT_FOUND");
  // Bob's first flag is the only one counted; the four refused attempts add nothing.
  EXPECT_EQ(body_of(ann.client.get("/api/adv/stock?vendor=tenet"))["entries"][0]["flagCount"], 1);
}

TEST_F(WorldTest, EveryRefusedAdversaryReportSaysWhy) {
  Player ann = player("Ann");
  std::int64_t win = (now_of(app) - 1449100800000) / 345'600'000;
  struct Case {
    json body;
    int status;
    const char* code;
  };
  // The valid report is tenet, the current window, Tenet Exec, heat and 35, and each row departs
  // from it in one place. An earlier window is a conflict, 409, while the others are 400.
  // Percentages of 0 and 100 are both out of range, and 35.5 fails as a malformed request before
  // any range applies.
  const Case cases[] = {
      {report("ergo", win, "Tenet Exec", "heat", 35), 400, "WORLD_ADV_VENDOR_INVALID"},
      {report("tenet", win - 1, "Tenet Exec", "heat", 35), 409, "WORLD_ADV_PERIOD_STALE"},
      {report("tenet", win, "Coda Hema", "heat", 35), 400, "WORLD_ADV_WEAPON_UNKNOWN"},
      {report("tenet", win, "Tenet Exec", "blast", 35), 400, "WORLD_ADV_ELEMENT_INVALID"},
      {report("tenet", win, "Tenet Exec", "heat", 0), 400, "WORLD_ADV_PCT_INVALID"},
      {report("tenet", win, "Tenet Exec", "heat", 100), 400, "WORLD_ADV_PCT_INVALID"},
      {report("tenet", win, "Tenet Exec", "heat", 35.5), 400, "BAD_REQUEST"},
      {{{"vendor", "tenet"}, {"win", win}, {"entries", json::array()}}, 400, "WORLD_ADV_ENTRIES_INVALID"},
  };
  for (const auto& c : cases) {
    auto res = ann.client.post("/api/adv/stock", c.body);
    EXPECT_EQ(status_of(res), c.status) << c.body.dump();
    EXPECT_EQ(code_of(res), c.code) << c.body.dump();
  }
  // The body is a valid one, so the 401 can only come from the missing session.
  EXPECT_EQ(status_of(WebClient(app).post("/api/adv/stock", report("tenet", win, "Tenet Exec", "heat", 35))), 401);
  EXPECT_TRUE(body_of(ann.client.get("/api/adv/stock?vendor=tenet"))["entries"].empty());
}

}  // namespace
}  // namespace cv::service
