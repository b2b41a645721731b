// Market quotes made by the service: over real HTTP with the real catalogue, the list limit,
// the order book behind each price, the same quote within an hour, and the administrator's
// switch that puts a slug into the states a lagging or failing market would give.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "service/account/feature.hpp"
#include "service/core/clock.hpp"
#include "service/relics/quote_rules.hpp"
#include "running_app.hpp"
#include "tests/support/temp_dir.hpp"
#include "web_client.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::RunningApp;
using testing::WebClient;

// Written to the file named in the options and sent again at login; both have to use the same
// text.
constexpr const char* admin_password = "Adm1n-pass";

// An answer together with the start of the hour it belongs to, from which the tests work out the
// expected fetchedAt.
struct Asked {
  json body;
  std::int64_t hour_start;  // Unix seconds
};

// Quotes turn on the hour, so an answer is only compared with the hour it was asked in;
// one that straddled the turn is asked again.
Asked ask_within_an_hour(const Clock& clock, const std::function<json()>& ask) {
  for (;;) {
    // Whole hours since the epoch: second 7300 lies in hour 2, whose start is 2 * 3600 = 7200.
    std::int64_t hour = clock.now_seconds() / 3600;
    // May run more than once, so the callback should do nothing but read.
    json body = ask();
    if (clock.now_seconds() / 3600 == hour) return {std::move(body), hour * 3600};
  }
}

// Joins with an encoded comma. The slugs themselves are inserted as they are.
std::string joined(const std::vector<std::string>& slugs) {
  std::string out;
  for (const auto& slug : slugs) out += (out.empty() ? "" : "%2C") + slug;
  return out;
}

class MarketQuotes : public ::testing::Test {
 protected:
  // Static because it runs while app is still being built. It writes the password file first, so
  // the file exists by the time the app starts.
  static Options options(const cv_test::TempDir& dir) {
    Options opts = testing::with_relic_seed();
    opts.admin_password_file = dir.write("admin-password", admin_password);
    return opts;
  }

  // Uses a new client without a login on each call, so the quotes are also shown to be open to
  // guests.
  json quotes(const std::vector<std::string>& slugs, int status = 200) {
    auto res = WebClient(app).get("/api/market/quotes?slugs=" + joined(slugs));
    EXPECT_TRUE(res && res->status == status) << (res ? res->body : "no answer");
    return body_of(res);
  }

  // The first catalogue items' slugs and ducats.
  std::vector<std::pair<std::string, std::int64_t>> catalogue(std::size_t n) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    // Held in a variable so that the parsed body outlives the loop over its items.
    json catalog = body_of(WebClient(app).get("/api/market/catalog"));
    for (const auto& item : catalog["items"]) {
      // Stops at n items; a shorter catalogue gives fewer, so callers that need an exact number
      // check the size.
      if (out.size() == n) break;
      out.emplace_back(item["slug"], item["ducats"]);
    }
    return out;
  }

  // Logs in with the seeded address and returns the client, whose session the later requests rely
  // on.
  WebClient admin() {
    WebClient client(app);
    auto res = client.post("/api/auth/login",
                           {{"email", std::string(account::seeded_admin_email)}, {"password", admin_password}});
    EXPECT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
    return client;
  }

  cv_test::TempDir dir;
  // Must stay below dir: the options are made from that folder, and on destruction the app goes
  // before the folder does.
  RunningApp app{options(dir)};
};

TEST_F(MarketQuotes, SixtySlugsAreAnsweredSixtyOneAndBadOnesAreRefused) {
  auto items = catalogue(61);
  ASSERT_EQ(items.size(), 61u);
  std::vector<std::string> slugs;
  for (const auto& [slug, ducats] : items) slugs.push_back(slug);

  json refused = quotes(slugs, 400);
  EXPECT_EQ(refused["code"], "RELIC_BAD_SLUGS");
  // The message has to name the limit, not just refuse.
  EXPECT_NE(refused["error"].get<std::string>().find("60"), std::string::npos) << refused;

  // Dropping one slug leaves exactly 60, the largest list that is accepted.
  slugs.pop_back();
  EXPECT_EQ(quotes(slugs)["data"].size(), 60u);
  // Case, blanks and repeats do not count as further slugs.
  std::vector<std::string> noisy = slugs;
  // Sends 61 entries, but the last is the first slug again with blanks around it, so 60 remain
  // after trimming and removing repeats.
  noisy.push_back(" " + slugs.front() + " ");
  EXPECT_EQ(quotes(noisy)["data"].size(), 60u);

  // In order: no parameter, an empty one, nothing but commas, a slug with a slash in it, and one
  // with characters outside ASCII.
  for (const std::string query : {"", "?slugs=", "?slugs=%2C%2C", "?slugs=bad%2Fslug", "?slugs=%E7%A6%8F%E9%A9%AC"}) {
    auto res = WebClient(app).get("/api/market/quotes" + query);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << query << ": " << res->body;
  }
}

TEST_F(MarketQuotes, EachCatalogueItemHasAnOrderBookBehindItsPrice) {
  auto items = catalogue(60);
  std::vector<std::string> slugs;
  for (const auto& [slug, ducats] : items) slugs.push_back(slug);
  // Asked twice within the hour: the same quotes both times.
  Asked asked = ask_within_an_hour(app.clock(), [&] { return json::array({quotes(slugs), quotes(slugs)}); });
  EXPECT_EQ(asked.body[1], asked.body[0]);
  EXPECT_EQ(asked.body[0]["status"], "ok");
  const json& data = asked.body[0]["data"];
  ASSERT_EQ(data.size(), items.size());
  int fresh = 0;
  // Matching by index also checks that the answer keeps the order of the request.
  for (std::size_t i = 0; i < data.size(); ++i) {
    const json& quote = data[i];
    SCOPED_TRACE(quote.dump());
    EXPECT_EQ(quote["slug"], items[i].first);
    EXPECT_EQ(quote["ducats"], items[i].second);
    // The time is the start of the hour, not the moment of the request, in milliseconds.
    EXPECT_EQ(quote["fetchedAt"], iso_utc_millis(asked.hour_start * 1000));
    EXPECT_EQ(quote["lastError"], nullptr);
    const json& book = quote["top10"];
    // An item without offers is a normal result: price 0, no book, and the whole answer still
    // counts as ok.
    if (quote["status"] == "empty") {
      EXPECT_EQ(quote["price"], 0);
      EXPECT_TRUE(book.empty());
      continue;
    }
    ASSERT_EQ(quote["status"], "fresh");
    ++fresh;
    ASSERT_EQ(book.size(), 10u);
    for (std::size_t k = 0; k < book.size(); ++k) {
      EXPECT_GE(book[k]["price"].get<int>(), 1);
      EXPECT_GE(book[k]["volume"].get<int>(), 1);
      // Prices rise or stay equal from one offer to the next, so the first three are the cheapest.
      if (k > 0) {
        EXPECT_LE(book[k - 1]["price"], book[k]["price"]);
      }
    }
    double cheapest_three =
        (book[0]["price"].get<double>() + book[1]["price"].get<double>() + book[2]["price"].get<double>()) / 3;
    // Half a cent leaves room for rounding to two decimals: offers of 10, 10 and 11 average
    // 10.3333, and 10.33 is within the tolerance.
    EXPECT_NEAR(quote["price"].get<double>(), cheapest_three, 0.005);
  }
  // Keeps the loop from passing on empty quotes alone, since those skip the book checks.
  EXPECT_GT(fresh, 40);
}

TEST_F(MarketQuotes, AnItemOutsideTheCatalogueIsMissingAndMakesTheAnswerPartial) {
  std::string known = catalogue(1).front().first;
  json answer = quotes({known, "no_such_item_prime"});
  EXPECT_EQ(answer["status"], "partial");
  // The unknown slug keeps its place in the list, and the whole object is compared, so an added or
  // missing field fails.
  EXPECT_EQ(answer["data"][1], json({{"slug", "no_such_item_prime"},
                                     {"price", 0},
                                     {"ducats", 0},
                                     {"status", "missing"},
                                     {"fetchedAt", nullptr},
                                     {"lastError", nullptr},
                                     {"top10", json::array()}}));
}

TEST_F(MarketQuotes, AnAdministratorPutsASlugIntoRefreshingStaleOrErrorAndBack) {
  std::vector<std::string> listed;
  for (const auto& [slug, ducats] : catalogue(20)) listed.push_back(slug);
  std::string slug;
  json answer = quotes(listed);
  // Ends with the last fresh quote of the twenty. An empty one would not do, as its price is 0 and
  // the loop below expects a price in every state.
  for (const auto& quote : answer["data"]) {
    if (quote["status"] == "fresh") slug = quote["slug"];
  }
  ASSERT_FALSE(slug.empty());
  const std::string hook = "/api/admin/market/quotes/" + slug;

  // The three callers are told apart: a guest gets 401, a signed-in user 403, and the
  // administrator passes on to the check of the status itself.
  auto guest = WebClient(app).put(hook, {{"status", "error"}});
  ASSERT_TRUE(guest);
  EXPECT_EQ(guest->status, 401);
  WebClient user = testing::signed_up(app, "Player", "player@example.com", "password1");
  auto refused = user.put(hook, {{"status", "error"}});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);

  WebClient operator_client = admin();
  // A quote can have the status missing, but it cannot be set by hand.
  auto bad = operator_client.put(hook, {{"status", "missing"}});
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);

  // hours_back is how far fetchedAt lies behind the current hour. The fresh row comes last because
  // it also shows the slug returning to normal after an error.
  struct {
    const char* status;
    const char* answer_status;
    std::int64_t hours_back;
    bool has_error;
  } cases[] = {
      {"refreshing", "partial", 0, false},
      {"stale", "partial", 1, false},
      {"error", "partial", 1, true},
      {"fresh", "ok", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    auto forced = operator_client.put(hook, {{"status", c.status}});
    ASSERT_TRUE(forced && forced->status == 200) << (forced ? forced->body : "no answer");
    EXPECT_EQ(body_of(forced)["status"], c.status);
    Asked asked = ask_within_an_hour(app.clock(), [&] { return quotes({slug}); });
    EXPECT_EQ(asked.body["status"], c.answer_status);
    const json& quote = asked.body["data"][0];
    EXPECT_EQ(quote["status"], c.status);
    // With an hour starting at second 7200, a stale quote carries second 3600 and a refreshing one
    // still 7200.
    EXPECT_EQ(quote["fetchedAt"], iso_utc_millis((asked.hour_start - c.hours_back * 3600) * 1000));
    EXPECT_EQ(quote["lastError"].is_string(), c.has_error);
    EXPECT_GT(quote["price"].get<double>(), 0) << "a lagging market keeps its last prices";
  }
}

// Calls make_quote directly with chosen times, so no server or waiting for the hour is needed.
TEST(MadeQuote, DependsOnlyOnTheSlugAndTheHour) {
  const relics::QuoteInputs listed{100, std::nullopt};
  const std::int64_t noon = 1'797'508'800;  // on the hour
  for (const std::string slug : {"ash_prime_systems", "forma_blueprint", "braton_prime_barrel"}) {
    SCOPED_TRACE(slug);
    auto at_noon = relics::make_quote(slug, listed, noon);
    // 3599 seconds on is the last second of the same hour; 3600 is the first of the next.
    auto later = relics::make_quote(slug, listed, noon + 3599);
    auto next_hour = relics::make_quote(slug, listed, noon + 3600);
    EXPECT_EQ(at_noon.fetched_at, iso_utc_millis(noon * 1000));
    EXPECT_EQ(later.price, at_noon.price);
    EXPECT_EQ(later.fetched_at, at_noon.fetched_at);
    EXPECT_EQ(next_hour.fetched_at, iso_utc_millis((noon + 3600) * 1000));
    // Slugs and hour are fixed, so this comparison comes out the same on each run. Other values
    // could by chance give two hours the same price.
    EXPECT_NE(next_hour.price, at_noon.price);
  }
}

}  // namespace
}  // namespace cv::service
