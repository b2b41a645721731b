// The item market's figures over real HTTP with the real catalogue: open to every page, zeros
// for every known item while no one can trade, unknown slugs left out, bad lists refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "running_app.hpp"
#include "web_client.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::RunningApp;
using testing::WebClient;

class TradeStats : public ::testing::Test {
 protected:
  // The first n catalogue slugs.
  std::vector<std::string> catalogue(std::size_t n) {
    // A catalogue with fewer than n items gives a shorter list without complaint, so both tests
    // assert the size before they index into it.
    std::vector<std::string> out;
    json catalog = body_of(WebClient(app).get("/api/market/catalog"));
    for (const auto& item : catalog["items"]) {
      // Checked before the push, so the list never grows past n.
      if (out.size() == n) break;
      out.push_back(item["slug"]);
    }
    return out;
  }

  static std::string joined(const std::vector<std::string>& slugs) {
    std::string out;
    // The result goes into a URL as it stands, so the separator is an already encoded comma: a and
    // b give a%2Cb. The slugs themselves are not encoded.
    for (const auto& slug : slugs) out += (out.empty() ? "" : "%2C") + slug;
    return out;
  }

  // GoogleTest builds a new fixture for each test, so each one runs against its own service.
  RunningApp app{testing::with_relic_seed()};
};

TEST_F(TradeStats, KnownItemsHaveEmptyBooksAndUnknownOnesAreLeftOut) {
  auto slugs = catalogue(60);
  ASSERT_EQ(slugs.size(), 60u);
  // Without a session: the price dictionary is a public page.
  auto res = WebClient(app).get("/api/trade/stats?slugs=" + joined(slugs));
  // An empty result means no answer came at all; the status and body below can be read only after
  // this.
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200) << res->body;
  const json stats = body_of(res)["stats"];
  // The loop below looks up only the slugs that were asked for, so an extra entry would show up
  // only in this count.
  ASSERT_EQ(stats.size(), 60u);
  for (const auto& slug : slugs) {
    EXPECT_EQ(stats[slug], json({{"sellLow", 0}, {"buyHigh", 0}, {"sellCount", 0}, {"buyCount", 0}})) << slug;
  }

  // Three slugs are asked for and two come back. The %20 puts a space before the last one, which
  // must be trimmed for it to be found.
  auto mixed = body_of(WebClient(app).get("/api/trade/stats?slugs=no_such_item%2C" + slugs[0] + "%2C%20" + slugs[1]));
  EXPECT_EQ(mixed["stats"].size(), 2u) << mixed;
  EXPECT_TRUE(mixed["stats"].contains(slugs[0]));
  EXPECT_FALSE(mixed["stats"].contains("no_such_item"));
  // Nothing known still answers with an empty object; a null or absent stats would not compare
  // equal.
  EXPECT_EQ(body_of(WebClient(app).get("/api/trade/stats?slugs=no_such_item"))["stats"], json::object());
}

TEST_F(TradeStats, BadOrTooLongListsAreRefusedWithTheirCodes) {
  // One more than the 60 the other test gets answered, so the last case is refused for its count
  // alone.
  auto slugs = catalogue(61);
  ASSERT_EQ(slugs.size(), 61u);
  struct {
    std::string query;
    std::string code;
  } cases[] = {
      {"", "TRADE_BAD_SLUGS"},
      {"?slugs=", "TRADE_BAD_SLUGS"},
      {"?slugs=%2C%2C", "TRADE_BAD_SLUGS"},
      {"?slugs=" + slugs[0] + "%2Cbad%2Fslug", "TRADE_BAD_SLUGS"},
      {"?slugs=%E7%A6%8F%E9%A9%AC", "TRADE_BAD_SLUGS"},
      {"?slugs=" + std::string(121, 'a'), "TRADE_BAD_SLUGS"},
      {"?slugs=" + joined(slugs), "TRADE_TOO_MANY_SLUGS"},
  };
  for (const auto& c : cases) {
    auto res = WebClient(app).get("/api/trade/stats" + c.query);
    ASSERT_TRUE(res) << c.query;
    EXPECT_EQ(res->status, 400) << c.query.substr(0, 60) << ": " << res->body;
    json body = body_of(res);
    EXPECT_EQ(body["code"], c.code) << c.query.substr(0, 60);
    // The type is tested first because get would throw on anything but a string.
    EXPECT_TRUE(body["error"].is_string() && !body["error"].get<std::string>().empty()) << body;
  }
}

}  // namespace
}  // namespace cv::service
