/*
 * Builds each hop of a redirect chain from a copy of the one before, so the timeout carries over
 * and a dropped header stays gone, even if a later hop returns to the first origin.
 */
#include "src/platform/plugins/http_redirect.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "src/platform/commands/url_pattern.hpp"

namespace cv {
namespace {

bool named(std::string_view header, std::string_view name) {
  // The sizes must match first, or a longer header that merely begins with the name would pass.
  return header.size() == name.size() && g_ascii_strncasecmp(header.data(), name.data(), name.size()) == 0;
}

bool describes_body(std::string_view header) {
  constexpr std::array<std::string_view, 4> names{"Content-Type", "Content-Encoding", "Content-Language",
                                                  "Content-Location"};
  return std::ranges::any_of(names, [&](std::string_view name) { return named(header, name); });
}

bool same_origin(std::string_view a, std::string_view b) {
  // An address that does not parse shares no origin, even with itself, so Authorization is
  // dropped.
  const auto first = parse_url(a);
  const auto second = parse_url(b);
  return first && second && first->scheme == second->scheme && first->host == second->host &&
         first->port == second->port;
}

}  // namespace

bool is_redirect_status(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

HttpRequestSpec redirected_request(const HttpRequestSpec& previous, int status, std::string next_url) {
  HttpRequestSpec next = previous;
  // A PUT becomes a GET after 303 but keeps its method and body after 301 or 302.
  const bool to_get =
      (status == 303 && previous.method != "HEAD") || ((status == 301 || status == 302) && previous.method == "POST");
  if (to_get) {
    next.method = "GET";
    next.body.reset();
    std::erase_if(next.headers, [](const auto& header) { return describes_body(header.first); });
  }
  // This must come before next_url is moved from below.
  if (!same_origin(previous.url, next_url)) {
    std::erase_if(next.headers, [](const auto& header) { return named(header.first, "Authorization"); });
  }
  next.url = std::move(next_url);
  return next;
}

}  // namespace cv
