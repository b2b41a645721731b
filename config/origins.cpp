/*
 * Reduces an http or https address with a known port to its pinned origin, and yields nothing for
 * others.
 */
#include "config/origins.hpp"

#include "src/platform/commands/url_pattern.hpp"

namespace cv {

std::optional<std::string> service_origin_of(std::string_view address) {
  const auto url = parse_url(address);
  if (!url || !url->hierarchical || !url->port || (url->scheme != "http" && url->scheme != "https")) {
    return std::nullopt;
  }
  return pinned_origin(address);
}

}  // namespace cv
