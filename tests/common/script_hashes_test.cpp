/*
 * Checks which scripts of an HTML text count as inline, and how a text becomes a quoted SHA-256
 * source.
 */
#include "src/common/script_hashes.hpp"

#include <gtest/gtest.h>

namespace cv {
namespace {

TEST(InlineScripts, TakesOnlySrcLessScriptsInOrder) {
  // An attribute named data-src is not src, while src after a newline with spaces round "=" is.
  const std::string html =
      "<script type=\"module\" crossorigin src=\"/static/main.js\"></script>"
      "<SCRIPT>one()</SCRIPT><script data-src=\"x\">two()</script><script\nsrc = 'a.js'></script>";
  const auto scripts = inline_scripts(html);
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0], "one()");
  EXPECT_EQ(scripts[1], "two()");
}

TEST(Sha256Source, MatchesKnownDigest) {
  // SHA-256 of "abc", base64.
  EXPECT_EQ(sha256_source("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
  // Holds for any input: 32 digest bytes give 44 base64 characters, plus 7 for "sha256-" and 2
  // quotes.
  EXPECT_EQ(sha256_source("").size(), 53u);
}

}  // namespace
}  // namespace cv
