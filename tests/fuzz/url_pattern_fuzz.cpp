// Feeds arbitrary URLs (and, after a newline, arbitrary patterns) to the URL parser, the
// pattern matcher and the grant check. Invariants: a parsed URL written back parses to
// the same parts and keeps every match; the private-network patterns only ever admit
// numeric IPv4 hosts (checked against inet_pton/inet_ntop); a granted call comes from a
// top frame on one of the granted origins; nothing throws.
#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/permissions.hpp"
#include "src/platform/commands/acl.hpp"
#include "src/platform/commands/url_pattern.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// Writes the parts back as a URL for the round-trip check. A port the parser filled in is spelled
// out, and an empty query or fragment leaves no '?' or '#', so the text may differ from the input
// while its parts must not.
std::string serialize(const cv::UrlParts& url) {
  if (!url.hierarchical) return url.scheme + ":" + url.rest;
  std::string out = url.scheme + "://" + url.host;
  if (url.port) out += ":" + std::to_string(*url.port);
  out += url.path;
  if (!url.query.empty()) out += "?" + url.query;
  if (!url.fragment.empty()) out += "#" + url.fragment;
  return out;
}

bool same_parts(const cv::UrlParts& a, const cv::UrlParts& b) {
  return a.scheme == b.scheme && a.hierarchical == b.hierarchical && a.host == b.host && a.port == b.port &&
         a.path == b.path && a.query == b.query && a.fragment == b.fragment;
}

// An independent opinion on "canonical dotted-quad IPv4".
bool reference_ipv4(const std::string& host) {
  // inet_pton reads the host and inet_ntop writes the address back in its one canonical form, so
  // comparing the two rejects any other spelling. The comparison covers the whole string, so a
  // host with a NUL after a valid address fails too, although inet_pton stops at the NUL.
  in_addr address{};
  char text[INET_ADDRSTRLEN] = {};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 && inet_ntop(AF_INET, &address, text, sizeof text) &&
         host == text;
}

// Parses each fixed pattern once and keeps it across inputs. The text must be a valid pattern,
// since the parse result is dereferenced unchecked. A later call that adds an entry may move the
// vector's storage, so use the reference before calling again.
const cv::UrlPattern& pattern(const char* text) {
  static std::vector<std::pair<std::string, cv::UrlPattern>> cache;
  for (const auto& [key, value] : cache)
    if (key == text) return value;
  cache.emplace_back(text, *cv::UrlPattern::parse(text));
  return cache.back().second;
}

void check_private_networks(const cv::UrlParts& url) {
  for (const auto* prefix : {"10.", "192.168."}) {
    const auto text = std::string("http://") + prefix + "*:5173";
    // The star could also cover letters, as in "10.example.com", so a match has to prove that the
    // host is a numeric address. No match proves nothing and is skipped.
    if (!pattern(text.c_str()).matches(url)) continue;
    check(url.scheme == "http" && url.port == 5173 && url.host.starts_with(prefix));
    check(cv::is_ipv4_literal(url.host) && reference_ipv4(url.host));
  }
  // Holds for every parsed URL, matched or not: both IPv4 checks must agree in accepting and in
  // refusing.
  check(cv::is_ipv4_literal(url.host) == reference_ipv4(url.host));
}

void check_grants(std::string_view url_text, const std::optional<cv::UrlParts>& url) {
  static const auto tables = cv::build_permission_tables("https://svc.example", "");
  const bool granted = cv::check_command(tables, "chat_open", {"main", std::string(url_text), true}).ok();
  // The same address must be refused from a frame that isn't the top one, and from the "snip"
  // window, whatever the URL is.
  check(!cv::check_command(tables, "chat_open", {"main", std::string(url_text), false}).ok());
  check(!cv::check_command(tables, "chat_open", {"snip", std::string(url_text), true}).ok());
  if (!granted) return;
  // A grant for text that the parser refused would fail here.
  check(url && url->hierarchical);
  const bool local = url->scheme == "app" && url->host == "localhost" && !url->port;
  const bool loopback =
      url->scheme == "http" && url->port == 5173 && (url->host == "127.0.0.1" || url->host == "localhost");
  const bool lan = url->scheme == "http" && url->port == 5173 && reference_ipv4(url->host) &&
                   (url->host.starts_with("10.") || url->host.starts_with("192.168."));
  // The granted origin names no port, yet the parsed URL must carry 443: the scheme's default
  // counts as the port.
  const bool service = url->scheme == "https" && url->port == 443 && url->host == "svc.example";
  check(local || loopback || lan || service);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Without a newline the whole input is the URL and the pattern is empty.
  const auto newline = input.find('\n');
  const auto url_text = input.substr(0, newline);
  const auto pattern_text = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  const auto url = cv::parse_url(url_text);
  // Runs before the early return below, so that unparsable addresses are also tried against the
  // grants.
  check_grants(url_text, url);
  const auto user_pattern = cv::UrlPattern::parse(pattern_text);
  if (!url) return 0;

  check(url->host.find('@') == std::string::npos);
  check(!url->hierarchical || url->path.starts_with('/'));
  check_private_networks(*url);

  const auto again = cv::parse_url(serialize(*url));
  check(again && same_parts(*url, *again));

  if (user_pattern) {
    const bool matched = user_pattern->matches(*url);
    // Matching the raw text and matching its parsed parts must give the same answer.
    check(matched == user_pattern->matches(url_text));
    // Looks for "//" right after the first colon. With no colon, npos + 1 wraps to 0 and the whole
    // text is tested. Only such patterns are held to the same answer after the round trip.
    const bool hierarchical_pattern = pattern_text.substr(pattern_text.find(':') + 1).starts_with("//");
    if (hierarchical_pattern) check(matched == user_pattern->matches(*again));
  }
  return 0;
}
