#pragma once
// URL patterns as the grants and scopes write them: "http://127.0.0.1:5173",
// "http://10.*:5173/*", "mailto:*". A "*" stands for any run of characters. A pattern
// without a port admits any port; without a path, query or fragment, any of them. A host
// pattern of leading decimal labels and ".*" ("10.*", "192.168.*") admits numeric IPv4
// addresses only, never a host name that merely starts with those digits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/common/result.hpp"

namespace cv {

// A URL cut into the parts a pattern constrains. Scheme and host are lower-case; `port` is
// the explicit port or the scheme's default one.
struct UrlParts {
  std::string scheme;
  std::string rest;           // everything after "scheme:"
  bool hierarchical = false;  // "scheme://authority..." rather than "mailto:..."
  std::string host;           // an IPv6 literal keeps its brackets
  std::optional<std::uint16_t> port;
  std::string path;      // at least "/" when hierarchical
  std::string query;     // without the "?"
  std::string fragment;  // without the "#"
};

// Refuses what a pattern could be fooled by: control bytes and backslashes (other URL
// parsers drop or reinterpret them), anything but letters, digits, ".", "-" and "_" in a
// host name, credentials before the host, and "." or ".." path segments (the request
// would leave the path the pattern checked).
std::optional<UrlParts> parse_url(std::string_view url);

// A decimal port, 0 to 65535, digits only.
std::optional<std::uint16_t> parse_port(std::string_view digits);

// The text without its trailing "/"s: how origins are compared and written.
std::string without_trailing_slashes(std::string_view text);

// Any run of characters for each "*", everything else literal.
bool glob_match(std::string_view pattern, std::string_view text);

// "scheme://host:port" of an address, the port explicit or the scheme's default; an address
// that is not hierarchical or has no known port comes back unchanged.
std::string pinned_origin(std::string_view address);

// True for a canonical dotted-quad IPv4 address ("10.0.0.1"; no leading zeros).
bool is_ipv4_literal(std::string_view host);

class UrlPattern {
 public:
  static result<UrlPattern> parse(std::string_view pattern);

  bool matches(const UrlParts& url) const;
  bool matches(std::string_view url) const;

 private:
  std::string scheme_;
  bool hierarchical_ = false;
  std::string rest_;                      // opaque patterns: glob over UrlParts::rest
  std::string host_;                      // glob
  std::vector<std::string> ipv4_prefix_;  // "10.*": the fixed leading labels
  std::optional<std::uint16_t> port_;     // absent: any port
  std::string path_ = "*", query_ = "*", fragment_ = "*";
};

}  // namespace cv
