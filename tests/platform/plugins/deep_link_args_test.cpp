/*
 * Feeds argument lists to the deep link search and compares the link it picks, or its absence,
 * with the expected one. Arguments that don't parse or belong to another scheme are passed over,
 * not treated as errors.
 */
#include "src/platform/plugins/deep_link_args.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct link_case {
  std::vector<std::string> args;
  std::optional<std::string> expected;
};

TEST(DeepLinkFromArgs, TakesTheFirstUrlOfOurScheme) {
  const std::vector<std::string> schemes{"corvel"};
  // A scheme must match in full and be followed by a colon, so corvelx:, xcorvel: and a bare
  // corvel give nothing. A broken link or a stray 0xff byte only skips that argument.
  const link_case cases[] = {
      {{}, std::nullopt},
      {{"corvel://team/AB12CD"}, "corvel://team/AB12CD"},
      {{"--minimized", "CorVel://team/ab"}, "corvel://team/ab"},  // scheme lowered, rest kept
      {{"https://x.test/", "corvel://a", "corvel://b"}, "corvel://a"},
      {{"corvel:"}, "corvel:"},
      {{"corvelx://a", "xcorvel://a", "corvel", "/tmp/corvel://a"}, std::nullopt},
      {{"corvel://[broken", "corvel://ok"}, "corvel://ok"},
      {{std::string("corvel://team/\xff"), "corvel://team/second"}, "corvel://team/second"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cv::deep_link_from_args(c.args, schemes), c.expected) << (c.args.empty() ? "" : c.args.front());
  }
}

TEST(DeepLinkFromArgs, AnyOfSeveralSchemesMatchesAndNoneMeansNoLink) {
  const std::vector<std::string> args{"Other:thing", "corvel://x"};
  // Argument order decides, not scheme order: Other:thing comes first and wins although its scheme
  // is listed second.
  EXPECT_EQ(cv::deep_link_from_args(args, std::vector<std::string>{"corvel", "OTHER"}), "other:thing");
  EXPECT_EQ(cv::deep_link_from_args(args, std::vector<std::string>{}), std::nullopt);
}

}  // namespace
