// The item market over real HTTP: the public minute, every authority rule refused with its
// code, two claims racing for the last unit, claims settled by the clock, flakes on credit,
// live frames and the trader page.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "service/core/user_topic.hpp"
#include "trade_support.hpp"

namespace cv::service {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::body_of;
using testing::code_of;
using testing::plain_item;
using testing::Player;
using testing::ranked_item;
using testing::status_of;
using testing::WebClient;

// Drives the item market through a running service whose clock the tests move by hand. An order is
// pending, then public; a claim takes units from it and ends as a deal, by confirmation or
// deadline, or as a flake when released. The tests follow these steps through the order book, each
// trader's own page and the public profile, and read live frames from event streams. Orders must
// be public before another trader can claim them, which is why most tests begin with
// post_public(). The clock route is checked last, on services started separately.
class TradeMarket : public testing::TradeTest {};

TEST_F(TradeMarket, ANewOrderIsPendingForAMinuteThenPublic) {
  Player seller = trader("seller");
  Player buyer = trader("buyer");
  std::string id = post(seller, sell(ranked_item, 3, 15));

  json own = find(book(seller, ranked_item)["sell"], id);
  ASSERT_FALSE(own.is_null()) << "the owner sees a pending order";
  EXPECT_TRUE(own["pending"]);
  EXPECT_EQ(own["viewerRole"], "owner");
  EXPECT_TRUE(find(book(buyer, ranked_item)["sell"], id).is_null());
  // Knowing the id is not enough: a pending order cannot be claimed by others.
  EXPECT_EQ(status_of(claim(buyer, id, 1)), 409);

  // 59 s is still inside the minute and 59 + 2 = 61 s is past it. The second to spare absorbs the
  // real time the requests take.
  app.clock().advance(59s);
  EXPECT_TRUE(find(book(buyer, ranked_item)["sell"], id).is_null());
  app.clock().advance(2s);
  json shown = find(book(buyer, ranked_item)["sell"], id);
  ASSERT_FALSE(shown.is_null());
  EXPECT_FALSE(shown["pending"]);
  // On an order this is the price of one unit, 15, and not 3 x 15 = 45.
  EXPECT_EQ(shown["platEq"], 15);
  // For a viewer with no part in the order the field is left out, not sent as null.
  EXPECT_FALSE(shown.contains("viewerRole"));
  json feed = body_of(buyer.client.get("/api/trade/market"));
  // The totals count orders and distinct items, so three units in one order still give 1 and 1.
  EXPECT_EQ(feed["totals"], json({{"orders", 1}, {"items", 1}}));
  EXPECT_EQ(feed["feed"]["sell"][0]["rarity"], "rare");
}

TEST_F(TradeMarket, EveryRuleIsRefusedWithItsCode) {
  Player owner = trader("owner");
  Player taker = trader("taker");
  Player stranger = trader("stranger");
  // open stays unclaimed and held gets a claim, so the table below can test refusals that depend
  // on a claim and those that do not.
  std::string open = post_public(owner, sell(ranked_item, 2, 20));
  std::string held = post_public(owner, sell(plain_item, 3, 50));
  ASSERT_EQ(status_of(claim(taker, held, 1)), 200);
  // Taking the first order and claim is enough because the taker has just this one.
  std::string claim_id = body_of(taker.client.get("/api/trade/mine"))["orders"][0]["claims"][0]["id"];
  json mixed_bad = sell(ranked_item, 1, 80);
  // The price with items must be below the base, so 80 against 80 is the closest value that is
  // refused.
  mixed_bad["terms"] = {{"plat", 80}, {"base", 80}, {"items", {{{"slug", plain_item}, {"qty", 1}}}}};
  json buy_items = {{"slug", ranked_item},
                    {"direction", "buy"},
                    {"qty", 1},
                    {"terms", {{"plat", 10}, {"items", {{{"slug", plain_item}, {"qty", 1}}}}}}};
  json ranked_too_high = sell(ranked_item, 1, 10);
  ranked_too_high["subjectRank"] = 11;
  json ranked_plain = sell(plain_item, 1, 10);
  // 0 is a rank too: for an item without ranks, giving the field at all is the error.
  ranked_plain["subjectRank"] = 0;
  // 10.25 lies between the allowed steps 10 and 10.5.
  json half_plat = sell(ranked_item, 1, 10.25);

  // The requests are stored as functions and sent one by one in the loop, not while the table is
  // built. Bad values answer 400, the wrong person 403, a missing order or claim 404 and a clash
  // with the order's state 409. Claiming 3 of 2 units is thus a 409, while claiming 100 is already
  // out of range and a 400.
  struct Case {
    const char* what;
    std::function<httplib::Result()> send;
    int status;
    const char* code;
  } cases[] = {
      {"an unknown slug", [&] { return owner.client.post("/api/trade/orders", sell("no_such_item", 1, 5)); }, 400,
       "TRADE_UNKNOWN_SLUG"},
      {"a quantity of 0", [&] { return owner.client.post("/api/trade/orders", sell(ranked_item, 0, 5)); }, 400,
       "TRADE_BAD_QTY"},
      {"a quantity of 100", [&] { return owner.client.post("/api/trade/orders", sell(ranked_item, 100, 5)); }, 400,
       "TRADE_BAD_QTY"},
      {"a buy order with items", [&] { return owner.client.post("/api/trade/orders", buy_items); }, 400,
       "TRADE_BAD_TERMS"},
      {"a mixed price not below the base", [&] { return owner.client.post("/api/trade/orders", mixed_bad); }, 400,
       "TRADE_BAD_TERMS"},
      {"platinum off the half steps", [&] { return owner.client.post("/api/trade/orders", half_plat); }, 400,
       "TRADE_BAD_TERMS"},
      {"a rank past the item's maximum", [&] { return owner.client.post("/api/trade/orders", ranked_too_high); }, 400,
       "TRADE_BAD_RANK"},
      {"a rank for an item without ranks", [&] { return owner.client.post("/api/trade/orders", ranked_plain); }, 400,
       "TRADE_BAD_RANK"},
      {"claiming one's own order", [&] { return claim(owner, open, 1); }, 409, "TRADE_OWN_ORDER"},
      {"claiming more than is left", [&] { return claim(taker, open, 3); }, 409, "TRADE_QTY_EXCEEDS"},
      {"claiming 100", [&] { return claim(taker, open, 100); }, 400, "TRADE_BAD_QTY"},
      {"a change by someone else",
       [&] {
         // A quantity of 1 would be valid, which leaves ownership as the reason for the refusal.
         return stranger.client.put("/api/trade/orders/" + open, {{"qty", 1}});
       },
       403, "TRADE_NOT_OWNER"},
      {"a withdrawal by someone else", [&] { return stranger.client.del("/api/trade/orders/" + open); }, 403,
       "TRADE_NOT_OWNER"},
      {"a bump from 99 to 100",
       [&] {
         // The order stands at 2 units; a change to 100 meets the same limit as a new order does.
         return owner.client.put("/api/trade/orders/" + open, {{"qty", 100}});
       },
       400, "TRADE_BAD_QTY"},
      {"new terms while claimed",
       [&] {
         return owner.client.put("/api/trade/orders/" + held, {{"terms", {{"plat", 60}}}});
       },
       409, "TRADE_TERMS_LOCKED"},
      {"a new rank while claimed",
       [&] {
         // The plain item has no rank anyway, but naming the field is refused while a claim is
         // open, even with null.
         return owner.client.put("/api/trade/orders/" + held, {{"subjectRank", nullptr}});
       },
       409, "TRADE_TERMS_LOCKED"},
      {"a withdrawal while claimed", [&] { return owner.client.del("/api/trade/orders/" + held); }, 409,
       "TRADE_ORDER_CLAIMED"},
      {"a confirmation by the taker",
       [&] {
         // The claim is real and the taker's own, so the refusal shows that confirming belongs to
         // the owner.
         return taker.client.post("/api/trade/orders/" + held + "/done", {{"claimId", claim_id}});
       },
       403, "TRADE_NOT_OWNER"},
      {"a release by a stranger",
       [&] {
         // The code differs from the owner's rules because either side of a claim may release it;
         // the stranger is neither.
         return stranger.client.post("/api/trade/orders/" + held + "/release", {{"claimId", claim_id}});
       },
       403, "TRADE_NOT_PARTY"},
      {"a confirmation of a claim that is not there",
       [&] {
         return owner.client.post("/api/trade/orders/" + held + "/done", {{"claimId", "999"}});
       },
       404, "TRADE_CLAIM_NOT_FOUND"},
      {"an order that is not there", [&] { return claim(taker, "424242", 1); }, 404, "TRADE_ORDER_NOT_FOUND"},
  };
  for (const auto& c : cases) {
    auto res = c.send();
    // Without an answer there is no body to read, so the message guards against an empty result.
    EXPECT_EQ(status_of(res), c.status) << c.what << ": " << (res ? res->body : "no answer");
    EXPECT_EQ(code_of(res), c.code) << c.what;
  }
  // Quantity and visibility stay open to the owner while claimed; nothing above changed the book.
  EXPECT_EQ(status_of(owner.client.put("/api/trade/orders/" + held, {{"qty", 5}, {"visible", true}})), 200);
  // Still 2 after the refused attempts to claim from the order, change it and withdraw it.
  EXPECT_EQ(find(book(taker, ranked_item)["sell"], open)["qty"], 2);
  EXPECT_EQ(status_of(WebClient(app).post("/api/trade/orders", sell(ranked_item, 1, 5))), 401);
}

TEST_F(TradeMarket, TwoClaimsRacingForTheLastUnitLeaveExactlyOneWinner) {
  Player owner = trader("owner");
  std::vector<Player> takers;
  // The vector is complete before any thread starts; growing it later could move the players the
  // threads refer to.
  for (int i = 0; i < 4; ++i) takers.push_back(trader("taker" + std::to_string(i)));
  for (int round = 0; round < 5; ++round) {
    std::string id = post_public(owner, sell(ranked_item, 1, 10));
    std::atomic<int> won = 0, refused = 0;
    std::vector<std::thread> racers;
    for (auto& taker : takers) {
      // The id is copied, while the taker and counters are shared by reference. They outlive the
      // threads because all are joined within the round.
      racers.emplace_back([&, id] {
        // A status other than 200 or 409 adds nothing to either counter. A single 500 among the
        // losers would leave refused at 2 and fail the check for 3.
        int status = status_of(claim(taker, id, 1));
        (status == 200 ? won : refused) += status == 200 || status == 409 ? 1 : 0;
      });
    }
    for (auto& racer : racers) racer.join();
    EXPECT_EQ(won.load(), 1) << "round " << round;
    EXPECT_EQ(refused.load(), 3) << "round " << round;
    json order = find(body_of(owner.client.get("/api/trade/mine"))["orders"], id);
    // qty counts the units still open and claimedQty those held, so claiming the only unit moves
    // it from one to the other.
    EXPECT_EQ(order["qty"], 0);
    EXPECT_EQ(order["claimedQty"], 1);
    EXPECT_EQ(order["status"], "matched");
  }
}

TEST_F(TradeMarket, AClaimPastItsDeadlineSettlesAsADeal) {
  Player owner = trader("owner");
  Player taker = trader("taker");
  std::string id = post_public(owner, sell(ranked_item, 3, 15));
  ASSERT_EQ(status_of(claim(taker, id, 2)), 200);
  json held = find(body_of(taker.client.get("/api/trade/mine"))["orders"], id);
  EXPECT_EQ(held["viewerRole"], "taker");
  // The deadline arrives as ISO text and is turned into milliseconds to compare with the service
  // clock. 5000 ms of tolerance cover the time between claim and check.
  auto until = parse_iso_utc_millis(held["claims"][0]["matchedUntil"].get<std::string>());
  ASSERT_TRUE(until);
  // The owner holds no page open: a claim on an absent owner holds the shortest time.
  EXPECT_NEAR(static_cast<double>(*until - app.clock().now_ms()), 2.0 * 3600 * 1000, 5000);

  // One minute short of the deadline there is no deal yet; two more minutes reach 2 h + 1 min.
  // Nobody confirms, so the deal can only come from the clock.
  app.clock().advance(2h - 1min);
  EXPECT_TRUE(body_of(owner.client.get("/api/trade/mine"))["deals"].empty());
  app.clock().advance(2min);
  json mine = body_of(owner.client.get("/api/trade/mine"));
  ASSERT_EQ(mine["deals"].size(), 1u);
  EXPECT_EQ(mine["deals"][0]["role"], "sold");
  EXPECT_EQ(mine["deals"][0]["qty"], 2);
  // On a deal this is the whole price, 2 x 15 = 30, while the average in the statistics below is
  // per unit and stays 15.
  EXPECT_EQ(mine["deals"][0]["platEq"], 30);
  EXPECT_EQ(mine["deals"][0]["counterparty"], "taker");
  EXPECT_EQ(body_of(taker.client.get("/api/trade/mine"))["deals"][0]["role"], "bought");
  json stats = book(taker, ranked_item)["stats"];
  // Counts deals and not units: two units in one claim make 1.
  EXPECT_EQ(stats["deals30d"], 1);
  EXPECT_EQ(stats["avgDealEq"], 15);
  json order = find(book(owner, ranked_item)["sell"], id);
  // 3 - 2 = 1 unit remains for sale, and the settled claim no longer holds any.
  EXPECT_EQ(order["qty"], 1);
  EXPECT_EQ(order["claimedQty"], 0);
}

TEST_F(TradeMarket, TheOwnersPresenceSetsTheDeadline) {
  Player owner = trader("owner");
  Player taker = trader("taker");
  // The open event stream is what makes the owner present. It is kept in a variable so that it
  // lasts through all three rows.
  auto page = std::make_unique<cv_test::SseClient>(app.port(), "/api/me/events", owner.session());
  ASSERT_EQ(page->status(), 200);
  struct {
    const char* status;
    double hours;
  } cases[] = {{"online", 2}, {"busy", 6}, {"away", 12}};
  for (const auto& c : cases) {
    // The status has to be set before the claim, whose deadline is checked against it. Each row
    // posts its own order, so earlier claims do not interfere.
    ASSERT_EQ(status_of(owner.client.put("/api/auth/status", {{"status", c.status}})), 200);
    std::string id = post_public(owner, sell(ranked_item, 1, 10));
    ASSERT_EQ(status_of(claim(taker, id, 1)), 200) << c.status;
    json order = find(body_of(taker.client.get("/api/trade/mine"))["orders"], id);
    EXPECT_EQ(order["owner"]["presence"], c.status);
    auto until = parse_iso_utc_millis(order["claims"][0]["matchedUntil"].get<std::string>());
    ASSERT_TRUE(until);
    // For "busy" this is 6 x 3600 x 1000 = 21,600,000 ms.
    EXPECT_NEAR(static_cast<double>(*until - app.clock().now_ms()), c.hours * 3600 * 1000, 5000) << c.status;
  }
}

TEST_F(TradeMarket, AReleasedClaimIsAFlakeOnTheTakersCredit) {
  Player owner = trader("owner");
  Player taker = trader("taker");
  std::string id = post_public(owner, sell(ranked_item, 2, 15));
  // Released first by the taker, then by the owner: both count against the taker.
  for (Player* releaser : {&taker, &owner}) {
    ASSERT_EQ(status_of(claim(taker, id, 2)), 200);
    // With one open claim on the order, the body needs no claimId.
    auto res = releaser->client.post("/api/trade/orders/" + id + "/release", json::object());
    ASSERT_EQ(status_of(res), 200) << res->body;
    EXPECT_EQ(body_of(res)["qty"], 2) << "the claimed units return to the order";
  }
  json profile = body_of(WebClient(app).get("/api/user/" + taker.id));
  // Two flakes at 5 points each: 100 - 10 = 90.
  EXPECT_EQ(profile["credit"]["score"], 90);
  EXPECT_EQ(profile["credit"]["badge"], "good");
  ASSERT_EQ(profile["credit"]["ledger"].size(), 2u);
  // The newest entry comes first, so its after value equals the current score.
  EXPECT_EQ(profile["credit"]["ledger"][0]["delta"], -5);
  EXPECT_EQ(profile["credit"]["ledger"][0]["after"], 90);
  EXPECT_EQ(profile["stats"]["flakes"], 2);
  EXPECT_EQ(profile["flakes"][0]["taker"]["name"], "taker");
  json owner_profile = body_of(WebClient(app).get("/api/user/" + owner.id));
  EXPECT_EQ(owner_profile["credit"]["score"], 100);
  EXPECT_TRUE(owner_profile["flakes"].empty()) << "a trader's record holds only the flakes they caused";
  // Both shelves list them: the owner's with the claimer to report, the taker's as their own.
  for (Player* shelf : {&owner, &taker}) {
    json mine = body_of(shelf->client.get("/api/trade/mine"));
    ASSERT_EQ(mine["flakes"].size(), 2u);
    EXPECT_EQ(mine["flakes"][0]["taker"]["id"], taker.id);
  }
  // The badge travels with the order rows too.
  for (int i = 0; i < 7; ++i) {
    // Seven more releases make nine. At the 5 points seen above that comes to 100 - 45 = 55, low
    // enough for the "poor" badge.
    ASSERT_EQ(status_of(claim(taker, id, 1)), 200);
    ASSERT_EQ(status_of(taker.client.post("/api/trade/orders/" + id + "/release", json::object())), 200);
  }
  // The badge on a row is its owner's, so the taker now has to post an order.
  std::string theirs = post_public(taker, sell(plain_item, 1, 10));
  EXPECT_EQ(find(book(owner, plain_item)["sell"], theirs)["owner"]["badge"], "poor");
}

TEST_F(TradeMarket, ConfirmedDealsShowOnTheTraderPageWithTheOtherSideHiddenFromStrangers) {
  Player owner = trader("owner");
  Player taker = trader("taker");
  std::string id = post_public(owner, sell(ranked_item, 2, 15));
  ASSERT_EQ(status_of(claim(taker, id, 2)), 200);
  auto done = owner.client.post("/api/trade/orders/" + id + "/done", json::object());
  ASSERT_EQ(status_of(done), 200) << done->body;
  // The claim covered both units, so confirming it finishes the order.
  EXPECT_EQ(body_of(done)["status"], "done");

  json by_id = body_of(WebClient(app).get("/api/user/" + owner.id));
  json by_name = body_of(WebClient(app).get("/api/user/OWNER"));
  EXPECT_EQ(by_id["user"]["id"], owner.id);
  EXPECT_EQ(by_name["user"]["id"], owner.id) << "a username is read in any case";
  EXPECT_EQ(by_id["stats"]["deals"], 1);
  EXPECT_EQ(by_id["deals"][0]["counterparty"], "***");
  // The same deal read by a party to it gives the name that the visitor without a session sees as
  // "***".
  EXPECT_EQ(body_of(taker.client.get("/api/user/" + owner.id))["deals"][0]["counterparty"], "taker");
  EXPECT_EQ(body_of(WebClient(app).get("/api/trade/deals?slug=" + std::string(ranked_item)))["deals"].size(), 1u);
  EXPECT_EQ(status_of(WebClient(app).get("/api/user/nobody_here")), 404);
}

TEST_F(TradeMarket, FixedPathsUnderUserAreNeverTraders) {
  Player someone = trader("someone");
  auto titles = someone.client.get("/api/user/titles");
  // Parsing without exceptions turns a body that is not JSON into a discarded value, for which
  // contains() is false. Any answer passes except a 200 that looks like a trader page.
  EXPECT_FALSE(titles && titles->status == 200 && json::parse(titles->body, nullptr, false).contains("credit"));
  EXPECT_EQ(status_of(someone.client.get("/api/user/rounds")), 200) << "the run record keeps its path";
  // Usernames are looked up in any letter case, so "Rounds" would clash with the fixed path just
  // as "rounds" does.
  for (const char* name : {"titles", "Rounds"}) {
    auto res = WebClient(app).post(
        "/api/auth/register",
        {{"username", name}, {"password", "password1"}, {"email", std::string(name) + "@example.com"}});
    EXPECT_NE(status_of(res), 200) << name << " is held for a fixed path";
  }
}

TEST_F(TradeMarket, MarketEventsReachTheUsersPages) {
  Player owner = trader("owner");
  Player taker = trader("taker");
  Player rival = trader("rival");
  // The rival already sells this item when the owner's order appears, and the watch frame is
  // expected on the rival's page.
  post_public(rival, sell(ranked_item, 1, 12));
  // Both streams are opened before the order and the claim whose frames they should receive.
  auto owner_page = std::make_unique<cv_test::SseClient>(app.port(), "/api/me/events", owner.session());
  auto rival_page = std::make_unique<cv_test::SseClient>(app.port(), "/api/me/events", rival.session());
  std::string id = post_public(owner, sell(ranked_item, 1, 10));
  book(taker, ranked_item);  // any market read tells of what turned public
  auto watch = rival_page->next_of("trade_watch");
  ASSERT_TRUE(watch);
  EXPECT_EQ(json::parse(watch->data)["slug"], ranked_item);

  ASSERT_EQ(status_of(claim(taker, id, 1)), 200);
  auto note = owner_page->next_of("notification");
  // Stops the test before a missing frame is dereferenced.
  ASSERT_TRUE(note);
  json frame = json::parse(note->data);
  EXPECT_EQ(frame["kind"], "trade");
  EXPECT_EQ(frame["link"], std::string("/trade?item=") + ranked_item);
}

TEST(TestClock, MovesTheClockOnlyWhenTheServiceWasStartedWithIt) {
  // Started without test_clock, the service answers as if the route did not exist.
  testing::RunningApp plain{testing::api_only()};
  EXPECT_EQ(status_of(testing::WebClient(plain).post("/api/test/clock", {{"advanceMs", 1000}})), 404);

  Options opts = testing::api_only();
  opts.test_clock = true;
  testing::RunningApp moved{opts};
  std::int64_t before = moved.clock().now_ms();
  auto res = testing::WebClient(moved).post("/api/test/clock", {{"advanceMs", 3'600'000}});
  ASSERT_EQ(status_of(res), 200) << res->body;
  // At least, not exactly, an hour: real time also passes between the two readings.
  EXPECT_GE(moved.clock().now_ms() - before, 3'600'000);
  // The clock moves forward only; a negative step is refused.
  EXPECT_EQ(status_of(testing::WebClient(moved).post("/api/test/clock", {{"advanceMs", -1}})), 400);
}

}  // namespace
}  // namespace cv::service
