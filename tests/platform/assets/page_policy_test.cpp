/*
 * Checks how a page and its content policy are prepared together for one response. police_page
 * replaces the nonce placeholders in the HTML and adds the same nonces, along with the script
 * hashes, to the policy text. Most tests pass a counting nonce source so results can be compared
 * exactly; the last uses the default source. directives splits the policy text so single entries
 * can be checked.
 */
#include "src/platform/assets/page_policy.hpp"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

namespace cv {
namespace {

const ContentPolicy kPolicy = {
    {"default-src", {"'self'"}},
    {"script-src", {"'self'"}},
    {"style-src", {"'self'", "'unsafe-inline'"}},
    {"object-src", {"'none'"}},
};
// kPolicy written out: directives in their given order, joined by a semicolon and a blank.
constexpr std::string_view kPolicyText =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; object-src 'none'";
const std::string_view kHashes[] = {"'sha256-AAA='", "'sha256-BBB='"};

std::map<std::string, std::string> directives(const std::string& policy) {
  std::map<std::string, std::string> out;
  std::stringstream in(policy);
  std::string part;
  while (std::getline(in, part, ';')) {
    // Parts after the first begin with the blank that follows the semicolon, which would otherwise
    // end up in the name.
    part.erase(0, part.find_first_not_of(' '));
    const auto space = part.find(' ');
    out[part.substr(0, space)] = space == std::string::npos ? "" : part.substr(space + 1);
  }
  return out;
}

// The lambda keeps its own running number, so each call gives the next one: counter(41) yields 41,
// then 42.
NonceSource counter(std::uint64_t start) {
  return [n = start]() mutable { return n++; };
}

// The hashes go to script-src only and the style nonce to style-src only; the other directives
// stay as they were.
TEST(PagePolicy, PageWithStyleNonceGetsHashesAndNonce) {
  const std::string html = "<style nonce=\"__CV_STYLE_NONCE__\">a{}</style><script>go()</script>";
  const auto page = police_page(html, kPolicy, kHashes, counter(41));
  EXPECT_EQ(page.html, "<style nonce=\"41\">a{}</style><script>go()</script>");
  const auto d = directives(page.policy);
  EXPECT_EQ(d.at("script-src"), "'self' 'sha256-AAA=' 'sha256-BBB='");
  EXPECT_EQ(d.at("style-src"), "'self' 'unsafe-inline' 'nonce-41'");
  EXPECT_EQ(d.at("default-src"), "'self'");
  EXPECT_EQ(d.at("object-src"), "'none'");
}

// Script placeholders are numbered before style ones, wherever they stand. From 7, the script gets
// 7 and the two styles get 8 and 9 in page order, hence "8 7 9".
TEST(PagePolicy, EveryPlaceholderGetsItsOwnNonceInOrder) {
  const std::string html = "__CV_STYLE_NONCE__ __CV_SCRIPT_NONCE__ __CV_STYLE_NONCE__";
  const auto page = police_page(html, kPolicy, {}, counter(7));
  EXPECT_EQ(page.html, "8 7 9");
  EXPECT_EQ(directives(page.policy).at("script-src"), "'self' 'nonce-7'");
  EXPECT_EQ(directives(page.policy).at("style-src"), "'self' 'unsafe-inline' 'nonce-8' 'nonce-9'");
}

// A created directive starts from 'self' and does not take over the 'none' of default-src.
TEST(PagePolicy, MissingDirectiveIsCreatedWithSelf) {
  const auto page =
      police_page("<style nonce=\"__CV_STYLE_NONCE__\">", {{"default-src", {"'none'"}}}, kHashes, counter(1));
  const auto d = directives(page.policy);
  EXPECT_EQ(d.at("script-src"), "'self' 'sha256-AAA=' 'sha256-BBB='");
  EXPECT_EQ(d.at("style-src"), "'self' 'nonce-1'");
}

// Compared as whole text, so a changed order or separator would show as well.
TEST(PagePolicy, NothingToAddLeavesPolicyAsConfigured) {
  const auto page = police_page("<p>plain</p>", kPolicy, {}, counter(1));
  EXPECT_EQ(page.policy, kPolicyText);
  EXPECT_EQ(page.html, "<p>plain</p>");
}

TEST(PagePolicy, RealNoncesDifferPerResponseAndMatchTheirPage) {
  const std::string html = "<style nonce=\"__CV_STYLE_NONCE__\"></style>";
  const auto first = police_page(html, kPolicy, kHashes);
  const auto second = police_page(html, kPolicy, kHashes);
  const std::regex nonce_attr("nonce=\"([0-9]+)\"");
  // The matches hold iterators into first.html and second.html, so both pages must stay alive and
  // unchanged while a and b are read.
  std::smatch a, b;
  ASSERT_TRUE(std::regex_search(first.html, a, nonce_attr));
  ASSERT_TRUE(std::regex_search(second.html, b, nonce_attr));
  EXPECT_NE(a[1].str(), b[1].str());
  // The closing quote is part of the search, so a nonce that merely begins with the same digits
  // does not match.
  EXPECT_NE(first.policy.find("'nonce-" + a[1].str() + "'"), std::string::npos);
  EXPECT_NE(second.policy.find("'nonce-" + b[1].str() + "'"), std::string::npos);
}

}  // namespace
}  // namespace cv
