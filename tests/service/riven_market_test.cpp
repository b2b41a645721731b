// The riven market over real HTTP: every rule refused with its code, two claims racing for one
// listing, who may do what, deadlines by the seller's presence, claims settled by the clock,
// flakes on the credit of whoever undid the claim, the board's statuses and the trader page.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "riven_support.hpp"

namespace cv::service {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::body_of;
using testing::code_of;
using testing::listings_path;
using testing::Player;
using testing::sound_draft;
using testing::status_of;
using testing::WebClient;

// GoogleTest builds a new fixture for each test, and with it a new app, so every test can sign up
// its own "seller" and "taker" without meeting accounts or listings from another.
class RivenMarket : public testing::RivenMarketTest {};

// Puts one listing into each of the four states, then sends requests that break one rule each. The
// sold listing has to be claimed before it is confirmed, because confirming an open one is itself
// refused with RIVEN_NOT_CLAIMED.
TEST_F(RivenMarket, EveryRuleIsRefusedWithItsCode) {
  Player seller = trader("seller");
  Player taker = trader("taker");
  Player stranger = trader("stranger");
  std::string open = list(seller);
  std::string held = list(seller);
  ASSERT_EQ(status_of(act(taker, held, "claim")), 200);
  std::string sold = list(seller);
  ASSERT_EQ(status_of(act(taker, sold, "claim")), 200);
  ASSERT_EQ(status_of(act(seller, sold, "done")), 200);
  std::string withdrawn = list(seller);
  ASSERT_EQ(status_of(act(seller, withdrawn, "cancel")), 200);

  // The lambdas hold references to the players and ids and run only when the loop calls send. Role
  // and state are refused differently: on the held listing the claimer's "done" is a 403, while
  // the seller's own "done" on the open listing is a 409.
  struct Case {
    const char* what;
    std::function<httplib::Result()> send;
    int status;
    const char* code;
  } cases[] = {
      {"claiming one's own listing", [&] { return act(seller, open, "claim"); }, 409, "RIVEN_OWN_LISTING"},
      {"claiming a claimed listing", [&] { return act(stranger, held, "claim"); }, 409, "RIVEN_LISTING_TAKEN"},
      {"claiming a sold listing", [&] { return act(stranger, sold, "claim"); }, 409, "RIVEN_LISTING_CLOSED"},
      {"claiming a withdrawn listing", [&] { return act(taker, withdrawn, "claim"); }, 409, "RIVEN_LISTING_CLOSED"},
      {"a release by a stranger", [&] { return act(stranger, held, "release"); }, 403, "RIVEN_NOT_PARTY"},
      {"a release of an open listing", [&] { return act(seller, open, "release"); }, 409, "RIVEN_NOT_CLAIMED"},
      {"a confirmation by the claimer", [&] { return act(taker, held, "done"); }, 403, "RIVEN_NOT_SELLER"},
      {"a confirmation by a stranger", [&] { return act(stranger, held, "done"); }, 403, "RIVEN_NOT_SELLER"},
      {"a confirmation of an open listing", [&] { return act(seller, open, "done"); }, 409, "RIVEN_NOT_CLAIMED"},
      {"a second confirmation", [&] { return act(seller, sold, "done"); }, 409, "RIVEN_NOT_CLAIMED"},
      {"a withdrawal by the claimer", [&] { return act(taker, held, "cancel"); }, 403, "RIVEN_NOT_SELLER"},
      {"a withdrawal of a sold listing", [&] { return act(seller, sold, "cancel"); }, 409, "RIVEN_LISTING_CLOSED"},
      {"a second withdrawal", [&] { return act(seller, withdrawn, "cancel"); }, 409, "RIVEN_LISTING_CLOSED"},
      {"claiming a listing that is not there", [&] { return act(taker, "no-such-listing", "claim"); }, 404,
       "RIVEN_LISTING_NOT_FOUND"},
      {"reading a listing that is not there",
       [&] { return taker.client.get(std::string(listings_path) + "/no-such-listing"); }, 404,
       "RIVEN_LISTING_NOT_FOUND"},
      {"an unknown status", [&] { return taker.client.get(std::string(listings_path) + "?status=sold"); }, 400,
       "RIVEN_BAD_STATUS"},
  };
  // The rows share the same four listings, so a refusal that changed one would also upset the rows
  // after it.
  for (const auto& c : cases) {
    auto res = c.send();
    // A request that got no answer has no body to read, so the message tests the result before
    // using it.
    EXPECT_EQ(status_of(res), c.status) << c.what << ": " << (res ? res->body : "no answer");
    EXPECT_EQ(code_of(res), c.code) << c.what;
  }
  // None of the refusals changed a listing.
  EXPECT_EQ(listing(seller, open)["status"], "open");
  EXPECT_EQ(listing(seller, held)["status"], "matched");
  // The stranger's refused claim must not have replaced the first claimer.
  EXPECT_EQ(listing(seller, held)["claimer_id"], taker.id);
  EXPECT_EQ(listing(seller, sold)["status"], "done");
  EXPECT_EQ(listing(seller, withdrawn)["status"], "cancelled");

  // The guest has no session. All four actions answer 401 on the open listing, where a signed-in
  // seller's "release" would get 409, so the sign-in check comes before the listing's own rules.
  WebClient guest(app);
  for (const char* action : {"claim", "release", "done", "cancel"}) {
    EXPECT_EQ(status_of(guest.post(std::string(listings_path) + "/" + open + "/" + action, json::object())), 401)
        << action;
  }
  EXPECT_EQ(status_of(guest.get("/api/riven/my-listings")), 401);
  EXPECT_EQ(status_of(guest.get(listings_path)), 200) << "the board is public";
}

// Four signed-in takers send the same claim from their own threads, and this is repeated on five
// fresh listings to give the race more chances to show. One win and three refusals must account
// for all four requests.
TEST_F(RivenMarket, TwoClaimsRacingForOneListingLeaveExactlyOneWinner) {
  Player seller = trader("seller");
  // The vector is filled before any thread starts, because the threads keep references to its
  // elements and a later push_back could move them.
  std::vector<Player> takers;
  for (int i = 0; i < 4; ++i) takers.push_back(trader("taker" + std::to_string(i)));
  for (int round = 0; round < 5; ++round) {
    std::string id = list(seller);
    std::atomic<int> won = 0, refused = 0;
    std::string winner;
    std::mutex winner_lock;
    std::vector<std::thread> racers;
    for (auto& taker : takers) {
      // The id is copied and the rest is captured by reference. The references stay valid because
      // the threads are joined before the round's locals go out of scope.
      racers.emplace_back([&, id] {
        auto res = act(taker, id, "claim");
        if (status_of(res) == 200) {
          ++won;
          // With a correct service only one thread gets here. The lock keeps the string write well
          // defined if two claims should win, so that the test fails on its count instead.
          std::lock_guard lock(winner_lock);
          winner = taker.id;
        } else if (status_of(res) == 409 && code_of(res) == "RIVEN_LISTING_TAKEN") {
          // An answer that is neither a win nor RIVEN_LISTING_TAKEN is counted nowhere, so it
          // shows up below as a total short of four.
          ++refused;
        }
      });
    }
    // Joining first makes it sound to read winner below without taking the lock.
    for (auto& racer : racers) racer.join();
    EXPECT_EQ(won.load(), 1) << "round " << round;
    EXPECT_EQ(refused.load(), 3) << "round " << round;
    json held = listing(seller, id);
    EXPECT_EQ(held["status"], "matched");
    EXPECT_EQ(held["claimer_id"], winner);
  }
}

// The answer to an action repeats the listing's status at its top level, and both copies are
// checked after a claim and again after a release.
TEST_F(RivenMarket, TheClaimAnswerCarriesItsStatusAtTheTopAndInTheListing) {
  Player seller = trader("seller");
  Player taker = trader("taker");
  std::string id = list(seller);
  auto res = act(taker, id, "claim");
  ASSERT_EQ(status_of(res), 200) << res->body;
  json answer = body_of(res);
  EXPECT_EQ(answer["status"], "matched");
  EXPECT_EQ(answer["listing"]["status"], "matched");
  EXPECT_EQ(answer["listing"]["id"], id);
  EXPECT_EQ(answer["listing"]["claimer_id"], taker.id);
  EXPECT_EQ(answer["listing"]["claimer_name"], "taker");
  // Only the type matters here; the length of the deadline is checked in
  // TheSellersPresenceSetsTheDeadline.
  EXPECT_TRUE(answer["listing"]["matched_until"].is_string());

  // A release must clear the claimer and the deadline as well as reopen the listing, and both
  // fields stay in the answer as null.
  auto released = act(taker, id, "release");
  ASSERT_EQ(status_of(released), 200);
  EXPECT_EQ(body_of(released)["status"], "open");
  EXPECT_EQ(body_of(released)["listing"]["status"], "open");
  EXPECT_TRUE(body_of(released)["listing"]["claimer_id"].is_null());
  EXPECT_TRUE(body_of(released)["listing"]["matched_until"].is_null());
}

TEST_F(RivenMarket, TheClaimerIsNamedToTheTwoPartiesOnly) {
  Player seller = trader("seller");
  Player taker = trader("taker");
  Player stranger = trader("stranger");
  std::string id = list(seller);
  ASSERT_EQ(status_of(act(taker, id, "claim")), 200);
  // All four views are read while the claim stands, so they differ only by who is asking.
  struct {
    const char* who;
    json seen;
  } cases[] = {
      {"seller", listing(seller, id)},
      {"claimer", listing(taker, id)},
      {"stranger", listing(stranger, id)},
      {"guest", body_of(WebClient(app).get(std::string(listings_path) + "/" + id))["listing"]},
  };
  for (const auto& c : cases) {
    // The two parties must see the name and id. For the stranger and the guest the expected value
    // is a default json, which is null, while the matched status stays visible to them.
    bool party = std::string(c.who) == "seller" || std::string(c.who) == "claimer";
    EXPECT_EQ(c.seen["status"], "matched") << c.who;
    EXPECT_EQ(c.seen["claimer_name"], party ? json("taker") : json()) << c.who;
    EXPECT_EQ(c.seen["claimer_id"], party ? json(taker.id) : json()) << c.who;
  }
}

// The deadline is worked out from the seller's presence when the claim is made: 2 hours for
// offline or online, 6 for busy and 12 for away.
TEST_F(RivenMarket, TheSellersPresenceSetsTheDeadline) {
  Player seller = trader("seller");
  Player taker = trader("taker");
  // The seller is signed in but has no event stream open, and the listing shows them as offline.
  auto offline = listing(taker, list(seller));
  EXPECT_EQ(offline["seller_presence"], "offline");
  json claimed = body_of(act(taker, offline["id"].get<std::string>(), "claim"))["listing"];
  auto until = parse_iso_utc_millis(claimed["matched_until"].get<std::string>());
  ASSERT_TRUE(until);
  // Two hours are 7,200,000 ms. The 5-second tolerance covers the time between the service setting
  // the deadline and the test reading the clock.
  EXPECT_NEAR(static_cast<double>(*until - app.clock().now_ms()), 2.0 * 3600 * 1000, 5000) << "offline";

  // The seller's event stream is held open until the test ends, so the statuses set in the loop
  // are those of a connected seller.
  auto page = std::make_unique<cv_test::SseClient>(app.port(), "/api/me/events", seller.session());
  ASSERT_EQ(page->status(), 200);
  struct {
    const char* status;
    double hours;
  } cases[] = {{"online", 2}, {"busy", 6}, {"away", 12}};
  // The status is set before the claim, and each case needs a new listing because a claimed one
  // cannot be claimed again.
  for (const auto& c : cases) {
    ASSERT_EQ(status_of(seller.client.put("/api/auth/status", {{"status", c.status}})), 200);
    std::string id = list(seller);
    EXPECT_EQ(listing(taker, id)["seller_presence"], c.status);
    json held = body_of(act(taker, id, "claim"))["listing"];
    auto deadline = parse_iso_utc_millis(held["matched_until"].get<std::string>());
    ASSERT_TRUE(deadline) << c.status;
    EXPECT_NEAR(static_cast<double>(*deadline - app.clock().now_ms()), c.hours * 3600 * 1000, 5000) << c.status;
  }
}

// The offline seller gives the claim 2 hours. Nobody sends "done": moving the clock past the
// deadline is enough to turn the claim into a deal for both sides.
TEST_F(RivenMarket, AClaimPastItsDeadlineSettlesAsADeal) {
  Player seller = trader("seller");
  Player taker = trader("taker");
  std::string id = list(seller);
  ASSERT_EQ(status_of(act(taker, id, "claim")), 200);

  // The clock stands at 119 minutes here, one short of the deadline, and at 121 after the next
  // step. Checking both sides of it shows that the claim settles neither early nor late.
  app.clock().advance(2h - 1min);
  EXPECT_EQ(listing(taker, id)["status"], "matched");
  EXPECT_TRUE(mine(seller)["deals"].empty());
  app.clock().advance(2min);
  EXPECT_EQ(listing(taker, id)["status"], "done");
  json sold = mine(seller)["deals"];
  ASSERT_EQ(sold.size(), 1u);
  // Each party reads the same deal from its own side: the seller sees "sold" and the taker's name,
  // the taker sees "bought" and the seller's.
  EXPECT_EQ(sold[0]["role"], "sold");
  EXPECT_EQ(sold[0]["counterparty"], "taker");
  EXPECT_EQ(sold[0]["price"], 150);
  EXPECT_EQ(sold[0]["weaponSlug"], "acceltra_prime");
  EXPECT_EQ(sold[0]["weaponFamily"], "Acceltra");
  EXPECT_EQ(sold[0]["listingId"], id);
  json bought = mine(taker)["deals"];
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(bought[0]["role"], "bought");
  EXPECT_EQ(bought[0]["counterparty"], "seller");
  EXPECT_EQ(status_of(act(taker, id, "release")), 409) << "a settled claim cannot be undone";
  // A claim that runs out counts as a completed trade, so neither party loses credit.
  EXPECT_EQ(profile(seller.id)["credit"]["score"], 100);
  EXPECT_EQ(profile(taker.id)["credit"]["score"], 100);
}

// The trader page is the first thing read after the deadline, so it must show the settled deal
// without a listing or "my listings" request going before it.
TEST_F(RivenMarket, TheTraderPageSettlesDueClaimsToo) {
  Player seller = trader("seller");
  Player taker = trader("taker");
  std::string id = list(seller);
  ASSERT_EQ(status_of(act(taker, id, "claim")), 200);
  app.clock().advance(2h + 1min);
  // profile asks as a guest, which is why the counterparty is masked below.
  json page = profile(seller.id);
  ASSERT_EQ(page["rivenDeals"].size(), 1u);
  EXPECT_EQ(page["rivenDeals"][0]["counterparty"], "***") << "a stranger does not see the other side";
  EXPECT_EQ(page["stats"]["deals"], 1);
  EXPECT_TRUE(page["rivens"].empty()) << "a sold listing leaves the trader's shelf";
  // The same page read through the taker's session names the counterparty, because the taker was
  // part of the deal.
  EXPECT_EQ(body_of(taker.client.get("/api/user/" + seller.id))["rivenDeals"][0]["counterparty"], "taker");
}

// Covers the three ways to undo a claim. A release reopens the listing whoever sends it, while the
// seller's cancel closes it, and in each case the one who acted bears the flake.
TEST_F(RivenMarket, AClaimUndoneIsAFlakeOnTheCreditOfWhoeverUndidIt) {
  struct {
    const char* what;
    bool by_seller;
    const char* action;
    const char* after;
    const char* flaked_by;
  } cases[] = {
      {"the claimer gives it up", false, "release", "open", "claimer"},
      {"the seller returns the claim", true, "release", "open", "seller"},
      {"the seller withdraws the claimed listing", true, "cancel", "cancelled", "seller"},
  };
  int round = 0;
  for (const auto& c : cases) {
    // The three cases share one app, so the round number keeps the account names apart. New
    // traders also start each case with full credit and no earlier flakes.
    Player seller = trader("seller" + std::to_string(round));
    Player taker = trader("taker" + std::to_string(round++));
    std::string id = list(seller);
    ASSERT_EQ(status_of(act(taker, id, "claim")), 200) << c.what;
    Player& undoer = c.by_seller ? seller : taker;
    Player& other = c.by_seller ? taker : seller;
    auto res = act(undoer, id, c.action);
    ASSERT_EQ(status_of(res), 200) << c.what << ": " << res->body;
    EXPECT_EQ(body_of(res)["status"], c.after) << c.what;

    // Both parties find the flake in their own listings answer, whoever caused it; the public
    // pages checked further down show it only for the one who undid the claim.
    for (Player* party : {&seller, &taker}) {
      json flakes = mine(*party)["flakes"];
      ASSERT_EQ(flakes.size(), 1u) << c.what << ": both parties keep the record";
      EXPECT_EQ(flakes[0]["flakedBy"], c.flaked_by) << c.what;
      EXPECT_EQ(flakes[0]["listingId"], id) << c.what;
      EXPECT_EQ(flakes[0]["seller"]["id"], seller.id) << c.what;
      EXPECT_EQ(flakes[0]["taker"]["id"], taker.id) << c.what;
      EXPECT_EQ(flakes[0]["price"], 150) << c.what;
      EXPECT_EQ(flakes[0]["traits"].size(), 3u) << c.what;
    }
    json undoer_page = profile(undoer.id);
    // One flake costs 5 points, so the score goes from 100 to 95 and the ledger's first entry is
    // -5.
    EXPECT_EQ(undoer_page["credit"]["score"], 95) << c.what;
    EXPECT_EQ(undoer_page["credit"]["ledger"][0]["delta"], -5) << c.what;
    EXPECT_EQ(undoer_page["stats"]["flakes"], 1) << c.what;
    EXPECT_EQ(undoer_page["rivenFlakes"].size(), 1u) << c.what;
    json other_page = profile(other.id);
    // The party let down keeps a full score and has no flake on the public page.
    EXPECT_EQ(other_page["credit"]["score"], 100) << c.what;
    EXPECT_TRUE(other_page["rivenFlakes"].empty()) << c.what;
    EXPECT_TRUE(mine(seller)["deals"].empty()) << c.what;
  }
}

// The counterpart of the claimed withdrawal above: with no claimer to let down, the same "cancel"
// leaves no flake and costs no credit.
TEST_F(RivenMarket, WithdrawingAnOpenListingIsNoFlake) {
  Player seller = trader("seller");
  std::string id = list(seller);
  auto res = act(seller, id, "cancel");
  ASSERT_EQ(status_of(res), 200);
  EXPECT_EQ(body_of(res)["listing"]["status"], "cancelled");
  EXPECT_TRUE(mine(seller)["flakes"].empty());
  EXPECT_EQ(profile(seller.id)["credit"]["score"], 100);
}

TEST_F(RivenMarket, TheSellerConfirmsADeliveryAsADeal) {
  Player seller = trader("seller");
  Player taker = trader("taker");
  std::string id = list(seller);
  ASSERT_EQ(status_of(act(taker, id, "claim")), 200);
  // The taker's stream is opened before the seller confirms, so the notification of the sale has a
  // listener when it is sent.
  auto page = std::make_unique<cv_test::SseClient>(app.port(), "/api/me/events", taker.session());
  ASSERT_EQ(page->status(), 200);
  auto res = act(seller, id, "done");
  ASSERT_EQ(status_of(res), 200) << res->body;
  EXPECT_EQ(body_of(res)["status"], "done");
  EXPECT_EQ(body_of(res)["listing"]["claimer_name"], "taker") << "the buyer stays named to the seller";
  EXPECT_EQ(mine(seller)["deals"][0]["role"], "sold");
  EXPECT_EQ(mine(taker)["deals"][0]["role"], "bought");
  // The confirmation has to reach the buyer's own event stream as a trade notification whose link
  // carries the listing's id.
  auto note = page->next_of("notification");
  ASSERT_TRUE(note);
  json frame = json::parse(note->data);
  EXPECT_EQ(frame["kind"], "trade");
  EXPECT_EQ(frame["link"], "/trade?riven=" + id);
}

TEST_F(RivenMarket, TheBoardListsActiveListingsByFamilyAndStatus) {
  Player seller = trader("seller");
  Player taker = trader("taker");
  json braton = sound_draft();
  braton["weaponSlug"] = "braton_prime";
  braton["weaponFamily"] = "Braton";
  std::string open = list(seller);
  std::string held = list(seller);
  std::string sold = list(seller);
  std::string withdrawn = list(seller);
  std::string other_family = list(seller, braton);
  ASSERT_EQ(status_of(act(taker, held, "claim")), 200);
  ASSERT_EQ(status_of(act(taker, sold, "claim")), 200);
  ASSERT_EQ(status_of(act(seller, sold, "done")), 200);
  ASSERT_EQ(status_of(act(seller, withdrawn, "cancel")), 200);

  // Fetches the board as a guest and returns the ids in the order given. The total can be compared
  // with the number of items because these few listings fit on one page.
  auto ids = [&](const std::string& query) {
    json page = body_of(WebClient(app).get(std::string(listings_path) + query));
    std::vector<std::string> out;
    for (const auto& item : page["items"]) out.push_back(item["id"]);
    EXPECT_EQ(page["total"], out.size()) << query;
    return out;
  };
  using Ids = std::vector<std::string>;
  // With no status the board shows active listings, meaning open and matched ones; sold and
  // withdrawn ones must be asked for by status. The family filter ignores case, as "acceltra"
  // finds "Acceltra".
  struct {
    const char* query;
    Ids expected;  // newest first
  } cases[] = {
      {"", {other_family, held, open}},
      {"?status=active", {other_family, held, open}},
      {"?status=active&family=acceltra", {held, open}},
      {"?family=Braton", {other_family}},
      {"?status=open", {other_family, open}},
      {"?status=matched", {held}},
      {"?status=done", {sold}},
      {"?status=cancelled", {withdrawn}},
      {"?family=Lanka", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ids(c.query), c.expected) << c.query;

  // A page past the end is empty and not an error, and its total still counts the three active
  // listings.
  json second = body_of(WebClient(app).get(std::string(listings_path) + "?page=2"));
  EXPECT_TRUE(second["items"].empty());
  EXPECT_EQ(second["page"], 2);
  EXPECT_EQ(second["total"], 3);
}

// A trader's own list mixes what they sell with what they have claimed, newest first by listing.
// The taker's own riven was listed last, so it comes before the held one.
TEST_F(RivenMarket, MyListingsHoldWhatISellAndWhatIHoldAClaimOn) {
  Player seller = trader("seller");
  Player taker = trader("taker");
  std::string open = list(seller);
  std::string held = list(seller);
  ASSERT_EQ(status_of(act(taker, held, "claim")), 200);
  std::string theirs = list(taker);

  auto ids = [](const json& shelf) {
    std::vector<std::string> out;
    for (const auto& item : shelf["items"]) out.push_back(item["id"]);
    return out;
  };
  EXPECT_EQ(ids(mine(seller)), (std::vector<std::string>{held, open}));
  EXPECT_EQ(ids(mine(taker)), (std::vector<std::string>{theirs, held}));
  json page = profile(seller.id);
  EXPECT_EQ(page["rivens"].size(), 2u);
  // The matched listing still counts as an open order and stays on the shelf until it is sold or
  // withdrawn.
  EXPECT_EQ(page["stats"]["openOrders"], 2);
  EXPECT_TRUE(page["rivens"][0]["claimer_name"].is_null()) << "strangers do not see who claimed";
}

}  // namespace
}  // namespace cv::service
