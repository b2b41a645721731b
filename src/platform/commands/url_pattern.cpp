/*
 * Cuts URLs and URL patterns into the same parts and matches them part by part. Both go through
 * split_scheme and split_hierarchy, so a pattern and a URL are divided at the same places.
 * parse_url then refuses addresses that another parser might read differently, while
 * UrlPattern::parse allows stars in the host and turns missing parts into wildcards.
 * UrlPattern::matches compares scheme and port exactly and globs the rest, except for numeric host
 * prefixes, which are compared label by label.
 */
#include "src/platform/commands/url_pattern.hpp"

#include <algorithm>
#include <charconv>

namespace cv {
namespace {

// These schemes must be followed by "//" and a non-empty host, or parse_url refuses the address.
constexpr std::string_view special_schemes[] = {"http", "https", "ws", "wss"};

std::string lower(std::string_view text) {
  std::string out(text);
  // Changes ASCII letters only, whatever the locale; other bytes pass through.
  std::ranges::transform(out, out.begin(),
                         [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return out;
}

bool is_alpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_special(std::string_view scheme) {
  return std::ranges::find(special_schemes, scheme) != std::end(special_schemes);
}

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  return std::nullopt;
}

// Splits "scheme:rest"; the scheme is lower-cased.
std::optional<std::pair<std::string, std::string_view>> split_scheme(std::string_view text) {
  const auto colon = text.find(':');
  // A colon at 0 would mean an empty scheme. Empty text has no colon, so text[0] is not reached
  // for it.
  if (colon == 0 || colon == std::string_view::npos || !is_alpha(text[0])) return std::nullopt;
  const auto scheme = text.substr(0, colon);
  const bool valid = std::ranges::all_of(
      scheme, [](char c) { return is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.'; });
  if (!valid) return std::nullopt;
  return std::pair{lower(scheme), text.substr(colon + 1)};
}

struct Hierarchy {
  std::string_view host, port, path, query, fragment;
  bool has_port = false;
};

// "//host:port/path?query#fragment" without its leading "//".
std::optional<Hierarchy> split_hierarchy(std::string_view text) {
  Hierarchy h;
  // The authority ends at the first "/", "?" or "#", so "h?q" has host "h" and an empty path.
  const auto authority_end = std::min(text.find_first_of("/?#"), text.size());
  auto authority = text.substr(0, authority_end);
  auto tail = text.substr(authority_end);

  // The fragment is cut before the query because a "?" after "#" belongs to the fragment: "/a#b?c"
  // has no query.
  const auto fragment_at = tail.find('#');
  if (fragment_at != std::string_view::npos) h.fragment = tail.substr(fragment_at + 1);
  tail = tail.substr(0, fragment_at);
  const auto query_at = tail.find('?');
  if (query_at != std::string_view::npos) h.query = tail.substr(query_at + 1);
  h.path = tail.substr(0, query_at);

  // An IPv6 literal holds colons itself, so its end is the bracket: "[::1]:80" gives host "[::1]"
  // and port "80".
  const auto host_end = authority.starts_with('[') ? authority.find(']') : authority.find(':');
  // This must come before the + 1 below, which would wrap npos round to 0.
  if (authority.starts_with('[') && host_end == std::string_view::npos) return std::nullopt;
  const auto port_at = authority.starts_with('[') ? host_end + 1 : host_end;
  h.host = authority.substr(0, port_at);
  if (port_at < authority.size()) {
    // Text straight after the closing bracket, as in "[::1]x", is no port.
    if (authority[port_at] != ':') return std::nullopt;
    h.has_port = true;
    h.port = authority.substr(port_at + 1);
  }
  return h;
}

// Expects a host already in lower case, as the bracket branch takes only a to f. An empty host
// passes, so callers refuse it where one is needed. Stars are never allowed inside brackets.
bool valid_host(std::string_view host, bool allow_star) {
  if (host.starts_with('[')) {
    const auto inner = host.substr(1, host.size() - 2);
    return host.ends_with(']') && !inner.empty() && std::ranges::all_of(inner, [](char c) {
             return is_digit(c) || (c >= 'a' && c <= 'f') || c == ':' || c == '.';
           });
  }
  return std::ranges::all_of(host, [&](char c) {
    return is_alpha(c) || is_digit(c) || c == '.' || c == '-' || c == '_' || (allow_star && c == '*');
  });
}

// Covers the percent-encoded spellings too, since "%2e" is an encoded dot and a receiver may
// resolve "/a/%2e%2e/b" to "/b".
bool is_dot_segment(std::string_view segment) {
  const auto s = lower(segment);
  return s == "." || s == ".." || s == "%2e" || s == "%2e%2e" || s == ".%2e" || s == "%2e.";
}

bool has_dot_segment(std::string_view path) {
  while (!path.empty()) {
    const auto slash = path.find('/');
    if (is_dot_segment(path.substr(0, slash))) return true;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return false;
}

// Browsers drop tabs and newlines and read "\\" as "/", so a path that passes here could
// reach a different place; blanks are only refused where the host validation sees them.
bool forbidden_byte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7f || c == '\\';
}

// "192.168.*" -> {"192", "168"}; nothing for hosts that are not such a prefix.
std::vector<std::string> ipv4_prefix_of(std::string_view host) {
  if (!host.ends_with(".*")) return {};
  auto labels = host.substr(0, host.size() - 2);
  std::vector<std::string> out;
  while (true) {
    const auto dot = labels.find('.');
    const auto label = labels.substr(0, dot);
    if (label.empty() || label.size() > 3 || !std::ranges::all_of(label, is_digit)) return {};
    out.emplace_back(label);
    if (dot == std::string_view::npos) break;
    labels.remove_prefix(dot + 1);
  }
  // Four or more labels leave no room for the star in an IPv4 address, so such a host is matched
  // as a plain glob. matches() also relies on the limit of three.
  return out.size() <= 3 ? out : std::vector<std::string>{};
}

}  // namespace

std::optional<std::uint16_t> parse_port(std::string_view digits) {
  unsigned value = 0;
  // Five digits at most keep the value within 99999, so from_chars cannot overflow; the range
  // check then refuses 65536 and above.
  if (digits.empty() || digits.size() > 5 || !std::ranges::all_of(digits, is_digit)) return std::nullopt;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::string without_trailing_slashes(std::string_view text) {
  while (text.ends_with('/')) text.remove_suffix(1);
  return std::string(text);
}

// Greedy matching that backtracks to the latest star only. On a mismatch that star swallows one
// more character and matching resumes after it: for "a*b" on "acbb" the star first takes "c", the
// pattern ends one character early, and the star then takes "cb" so that the last "b" matches.
bool glob_match(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    // The star is tested before the literal comparison, so a "*" in the text cannot use up the
    // pattern's star.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string pinned_origin(std::string_view address) {
  const auto url = parse_url(address);
  if (!url || !url->hierarchical || !url->port) return std::string(address);
  return url->scheme + "://" + url->host + ":" + std::to_string(*url->port);
}

bool is_ipv4_literal(std::string_view host) {
  int labels = 0;
  while (true) {
    const auto dot = host.find('.');
    const auto label = host.substr(0, dot);
    if (label.empty() || label.size() > 3 || !std::ranges::all_of(label, is_digit)) return false;
    if (label.size() > 1 && label[0] == '0') return false;
    unsigned value = 0;
    std::from_chars(label.data(), label.data() + label.size(), value);
    if (value > 255 || ++labels > 4) return false;
    if (dot == std::string_view::npos) return labels == 4;
    host.remove_prefix(dot + 1);
  }
}

std::optional<UrlParts> parse_url(std::string_view url) {
  if (std::ranges::any_of(url, forbidden_byte)) return std::nullopt;
  auto split = split_scheme(url);
  if (!split) return std::nullopt;
  UrlParts parts;
  parts.scheme = std::move(split->first);
  parts.rest = split->second;
  if (!split->second.starts_with("//")) {
    if (is_special(parts.scheme)) return std::nullopt;
    return parts;
  }
  const auto h = split_hierarchy(split->second.substr(2));
  // With "user@host" the "@" lands in the host part. With "user:pass@host" it lands in the port,
  // which parse_port refuses.
  if (!h || h->host.find('@') != std::string_view::npos) return std::nullopt;
  parts.hierarchical = true;
  parts.host = lower(h->host);
  if (!valid_host(parts.host, false) || (parts.host.empty() && is_special(parts.scheme))) return std::nullopt;
  parts.port = default_port(parts.scheme);
  if (h->has_port && !h->port.empty()) {
    parts.port = parse_port(h->port);
    if (!parts.port) return std::nullopt;
  }
  if (has_dot_segment(h->path)) return std::nullopt;
  parts.path = h->path.empty() ? "/" : std::string(h->path);
  parts.query = h->query;
  parts.fragment = h->fragment;
  return parts;
}

result<UrlPattern> UrlPattern::parse(std::string_view pattern) {
  const auto invalid = fail("invalid URL pattern: " + std::string(pattern));
  if (std::ranges::any_of(pattern, forbidden_byte)) return invalid;
  auto split = split_scheme(pattern);
  if (!split) return invalid;
  UrlPattern p;
  p.scheme_ = std::move(split->first);
  p.rest_ = split->second;
  if (!split->second.starts_with("//")) return p;

  const auto h = split_hierarchy(split->second.substr(2));
  if (!h) return invalid;
  p.hierarchical_ = true;
  p.host_ = lower(h->host);
  if (p.host_.empty() || !valid_host(p.host_, true)) return invalid;
  p.ipv4_prefix_ = ipv4_prefix_of(p.host_);
  // Unlike in a URL, a colon with no port after it makes the pattern invalid.
  if (h->has_port) {
    p.port_ = parse_port(h->port);
    if (!p.port_) return invalid;
  }
  if (!h->path.empty() && h->path != "/") p.path_ = h->path;
  if (!h->query.empty()) p.query_ = h->query;
  if (!h->fragment.empty()) p.fragment_ = h->fragment;
  return p;
}

bool UrlPattern::matches(const UrlParts& url) const {
  if (url.scheme != scheme_) return false;
  // An opaque pattern globs over everything after the scheme's colon, whether or not the URL is
  // hierarchical.
  if (!hierarchical_) return glob_match(rest_, url.rest);
  if (!url.hierarchical) return false;
  // A URL whose port is unknown fails any pattern that names one.
  if (port_ && url.port != port_) return false;
  if (!ipv4_prefix_.empty()) {
    if (!is_ipv4_literal(url.host)) return false;
    std::string_view host = url.host;
    for (const auto& label : ipv4_prefix_) {
      if (!host.starts_with(label) || host[label.size()] != '.') return false;
      host.remove_prefix(label.size() + 1);
    }
  } else if (!glob_match(host_, url.host)) {
    return false;
  }
  return glob_match(path_, url.path) && glob_match(query_, url.query) && glob_match(fragment_, url.fragment);
}

bool UrlPattern::matches(std::string_view url) const {
  const auto parts = parse_url(url);
  return parts && matches(*parts);
}

}  // namespace cv
