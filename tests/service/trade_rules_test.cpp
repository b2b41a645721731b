// The market statistics' slug list as a table: what is asked, and what is refused with which code.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "service/trade/stats_rules.hpp"

namespace cv::service::trade {
namespace {

// The comma goes in only once out holds something, so numbered(3) gives "item_0,item_1,item_2"
// with no empty entry at either end.
std::string numbered(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (out.empty() ? "item_" : ",item_") + std::to_string(i);
  return out;
}

TEST(TradeRules, StatsSlugLists) {
  struct {
    std::optional<std::string> text;
    std::vector<std::string> slugs;
    std::string code;  // empty: accepted
  } cases[] = {
      {"aerial_bond", {"aerial_bond"}, ""},
      {" Aerial_Bond , forma_blueprint ", {"aerial_bond", "forma_blueprint"}, ""},
      {"a,,b,a,A", {"a", "b"}, ""},
      {std::string(120, 'a'), {std::string(120, 'a')}, ""},
      {std::nullopt, {}, "TRADE_BAD_SLUGS"},
      {"", {}, "TRADE_BAD_SLUGS"},
      {" , ,", {}, "TRADE_BAD_SLUGS"},
      {"aerial-bond", {}, "TRADE_BAD_SLUGS"},
      {"forma,drop;table", {}, "TRADE_BAD_SLUGS"},
      {"福马", {}, "TRADE_BAD_SLUGS"},
      {std::string(121, 'a'), {}, "TRADE_BAD_SLUGS"},
      {numbered(61), {}, "TRADE_TOO_MANY_SLUGS"},
      {numbered(61) + ",item_0", {}, "TRADE_TOO_MANY_SLUGS"},
  };
  for (const auto& c : cases) {
    // Cut to 40 bytes so that the 120-letter slugs and the numbered lists don't flood a failure
    // message.
    std::string shown = c.text.value_or("(none)").substr(0, 40);
    StatsQuery query = stats_query(c.text);
    if (c.code.empty()) {
      // The streamed text is evaluated only when the expectation fails, which is just when there
      // is a refusal to read from.
      EXPECT_FALSE(query.refusal) << shown << ": " << query.refusal->text;
      // Order counts here: "a,,b,a,A" must give a, b, with the empty entry dropped and the later a
      // and A folded into the first.
      EXPECT_EQ(query.slugs, c.slugs) << shown;
    } else {
      // An assertion, since the lines below read through the refusal.
      ASSERT_TRUE(query.refusal) << shown;
      EXPECT_EQ(query.refusal->status, 400) << shown;
      EXPECT_EQ(query.refusal->code, c.code) << shown;
      EXPECT_FALSE(query.refusal->text.empty()) << shown;
    }
  }
  // The most one request may ask, repeats not counted.
  StatsQuery full = stats_query(numbered(60) + ",item_59");
  // 61 entries but 60 distinct slugs, so the list is accepted; the size check below also ties
  // max_stats_slugs to 60.
  EXPECT_FALSE(full.refusal);
  EXPECT_EQ(full.slugs.size(), max_stats_slugs);
}

}  // namespace
}  // namespace cv::service::trade
