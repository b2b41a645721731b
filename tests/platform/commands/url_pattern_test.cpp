#include "src/platform/commands/url_pattern.hpp"

#include <gtest/gtest.h>

namespace cv {
namespace {

struct MatchCase {
  const char* pattern;
  const char* url;
  bool matches;
};

const MatchCase match_cases[] = {
    // an origin without a path covers every path, query and fragment
    {"http://127.0.0.1:5173", "http://127.0.0.1:5173", true},
    {"http://127.0.0.1:5173", "http://127.0.0.1:5173/team/1?x=1#top", true},
    {"http://127.0.0.1:5173/", "http://127.0.0.1:5173/deep/path", true},
    {"http://127.0.0.1:5173", "http://127.0.0.1:5174/", false},
    {"http://127.0.0.1:5173", "http://127.0.0.1/", false},
    {"http://127.0.0.1:5173", "https://127.0.0.1:5173/", false},
    {"HTTP://LOCALHOST:5173", "http://localhost:5173/", true},
    {"http://localhost:5173", "HTTP://LocalHost:5173/x", true},
    {"https://svc.example:443", "https://svc.example/", true},
    {"http://localhost:80", "http://localhost/", true},
    // the private-network patterns admit numeric addresses only
    {"http://192.168.*:5173", "http://192.168.1.20:5173/x?y#z", true},
    {"http://192.168.*:5173", "http://192.168.255.0:5173/", true},
    {"http://192.168.*:5173", "http://192.168.256.1:5173/", false},
    {"http://192.168.*:5173", "http://192.168.1:5173/", false},
    {"http://192.168.*:5173", "http://192.168.1.2.3:5173/", false},
    {"http://192.168.*:5173", "http://192.168.01.2:5173/", false},
    {"http://192.168.*:5173", "http://192.1680.1.2:5173/", false},
    {"http://192.168.*:5173", "http://192.168.evil.example:5173/", false},
    {"http://10.*:5173", "http://10.0.0.1:5173/", true},
    {"http://10.*:5173", "http://10.attacker.example:5173/", false},
    {"http://10.*:5173", "http://100.0.0.1:5173/", false},
    {"http://10.*:5173", "http://10.0.0.1.example:5173/", false},
    // plain host globs
    {"https://*.example.com", "https://a.b.example.com/", true},
    {"https://*.example.com", "https://example.com/", false},
    {"http://*", "http://anything:8080/x", true},
    {"http://*", "https://anything/", false},
    // paths, queries and fragments when the pattern names them
    {"http://127.0.0.1:5173/*", "http://127.0.0.1:5173", true},
    {"http://h/api/*", "http://h/api/items?q=1", true},
    {"http://h/api/*", "http://h/apix", false},
    {"http://h/api/*", "http://h/api/../admin", false},
    {"http://h/api/*", "http://h/api/%2E%2e/admin", false},
    {"http://h/p?a=*", "http://h/p?a=1", true},
    {"http://h/p?a=*", "http://h/p?b=1", false},
    {"http://h/p#x", "http://h/p#y", false},
    // what other parsers read differently is refused
    {"http://127.0.0.1:5173", "http://127.0.0.1:5173@evil.example/", false},
    {"http://evil.example", "http://127.0.0.1:5173@evil.example/", false},
    {"http://*", "http://user:pw@host/", false},
    {"http://127.0.0.1:5173", "http://127.0.0.1:5173\\@evil.example/", false},
    {"http://h/*", "http://h/a\tb", false},
    {"http://*", "http://h%2e.example/", false},
    {"http://*", "http:/h/", false},
    {"http://*", "http:///x", false},
    {"http://[::1]:5173", "http://[::1]:5173/", true},
    // scheme-only patterns
    {"mailto:*", "mailto:a@b", true},
    {"mailto:*", "MAILTO:a@b?subject=x", true},
    {"tel:*", "tel:+86100", true},
    {"mailto:*", "tel:1", false},
    {"app://localhost", "app://localhost/index.html", true},
    {"file:*", "file:///etc/passwd", true},
};

TEST(UrlPattern, MatchTable) {
  for (const auto& c : match_cases) {
    const auto pattern = UrlPattern::parse(c.pattern);
    EXPECT_EQ(pattern.ok() && pattern->matches(std::string_view(c.url)), c.matches) << c.pattern << " vs " << c.url;
  }
}

TEST(UrlPattern, RejectsMalformedPatterns) {
  for (const char* text :
       {"", "://x", "http://", "http://h:99999", "http://h:port", "http://a b", "1http://h", "http://[::1"}) {
    const auto pattern = UrlPattern::parse(text);
    EXPECT_EQ(pattern.ok() ? "ok" : pattern.error(), std::string("invalid URL pattern: ") + text);
  }
}

TEST(UrlPattern, ParsesParts) {
  const auto url = parse_url("HTTPS://Svc.Example/a/b?c=d#e");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme, "https");
  EXPECT_EQ(url->host, "svc.example");
  EXPECT_EQ(url->port, 443);
  EXPECT_EQ(url->path, "/a/b");
  EXPECT_EQ(url->query, "c=d");
  EXPECT_EQ(url->fragment, "e");
  EXPECT_EQ(parse_url("app://localhost")->port, std::nullopt);
  EXPECT_EQ(parse_url("app://localhost")->path, "/");
  EXPECT_EQ(parse_url("http://h:8080")->port, 8080);
  EXPECT_FALSE(parse_url("http://h:65536/"));
  EXPECT_EQ(parse_url("mailto:a@b")->rest, "a@b");
}

TEST(Glob, Table) {
  const MatchCase cases[] = {{"*", "", true},        {"*", "abc", true},       {"a*c", "abbbc", true},
                             {"a*c", "abcd", false}, {"*.x.*", "a.x.b", true}, {"a**b", "ab", true},
                             {"abc", "ab", false},   {"", "", true},           {"*a*a*a", "aaab", false}};
  for (const auto& c : cases) EXPECT_EQ(glob_match(c.pattern, c.url), c.matches) << c.pattern << " / " << c.url;
}

TEST(Ipv4Literal, Table) {
  const std::pair<const char*, bool> cases[] = {
      {"10.0.0.1", true},   {"255.255.255.255", true}, {"0.0.0.0", true},    {"256.0.0.1", false},
      {"10.0.0", false},    {"10.0.0.1.", false},      {"10.0.0.01", false}, {"10..0.1", false},
      {"1.2.3.4.5", false}, {"a.b.c.d", false},        {"", false},          {"1000.0.0.1", false}};
  for (const auto& [host, expected] : cases) EXPECT_EQ(is_ipv4_literal(host), expected) << host;
}

}  // namespace
}  // namespace cv
