// The market's rules as tables: the slug lists pages ask quotes for, and the states an
// administrator may force.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/relics/market_rules.hpp"

namespace cv::service::relics {
namespace {

std::vector<std::string> numbered(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back("item_" + std::to_string(i));
  return out;
}

// The comma goes before a slug once there is something in front of it, so two slugs give
// "item_0,item_1" with no comma at either end.
std::string joined(const std::vector<std::string>& slugs) {
  std::string out;
  for (const auto& slug : slugs) out += (out.empty() ? "" : ",") + slug;
  return out;
}

TEST(RelicRules, SlugLists) {
  struct {
    std::string text;
    std::vector<std::string> slugs;  // empty: refused
  } cases[] = {
      {"aerial_bond", {"aerial_bond"}},
      {" Aerial_Bond , forma_blueprint ", {"aerial_bond", "forma_blueprint"}},
      {"a,,b,a", {"a", "b"}},
      {"a b", {"ab"}},
      {"", {}},
      {",,", {}},
      {"aerial-bond", {}},
      {"forma;drop", {}},
      {std::string(121, 'a'), {}},
      {joined(numbered(60)), numbered(60)},  // the most one request may ask
      {joined(numbered(61)), {}},
  };
  for (const auto& c : cases) {
    auto read = slug_list(c.text);
    // An accepted list is never empty in this table, so an empty expectation can stand for a
    // refusal. Texts with no slug in them, such as "" and ",,", are therefore refusals too.
    if (c.slugs.empty()) {
      ASSERT_FALSE(read) << c.text.substr(0, 40);
      EXPECT_FALSE(read.error().empty());
    } else {
      ASSERT_TRUE(read) << c.text.substr(0, 40) << ": " << read.error();
      // Order counts as well: "a,,b,a" must give a, then b, with the repeat dropped and the first
      // place kept.
      EXPECT_EQ(*read, c.slugs) << c.text.substr(0, 40);
    }
  }
}

TEST(RelicRules, ForcibleStatuses) {
  for (const char* status : {"refreshing", "stale", "error", "fresh"})
    EXPECT_TRUE(is_forcible_status(status)) << status;
  // Case matters here, unlike in the slug lists: "fresh" may be forced and "Fresh" may not.
  for (const char* status : {"ok", "partial", "", "Fresh"}) EXPECT_FALSE(is_forcible_status(status)) << status;
}

}  // namespace
}  // namespace cv::service::relics
