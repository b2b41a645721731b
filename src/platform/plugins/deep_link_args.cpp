/*
 * Walks the arguments in order, skips those that are not valid URLs, and returns the first whose
 * scheme is wanted.
 */
#include "src/platform/plugins/deep_link_args.hpp"

#include <glib.h>

#include <algorithm>

namespace cv {

std::optional<std::string> deep_link_from_args(std::span<const std::string> args,
                                               std::span<const std::string> schemes) {
  for (const auto& arg : args) {
    // This also refuses embedded NUL bytes, so the C-string calls below see the whole argument.
    if (!g_utf8_validate(arg.data(), static_cast<gssize>(arg.size()), nullptr)) continue;
    if (!g_uri_is_valid(arg.c_str(), G_URI_FLAGS_PARSE_RELAXED, nullptr)) continue;
    // g_uri_peek_scheme answers in lower case, as URL schemes compare.
    const char* scheme = g_uri_peek_scheme(arg.c_str());
    if (!scheme) continue;
    const bool ours = std::any_of(schemes.begin(), schemes.end(), [scheme](const std::string& s) {
      return g_ascii_strcasecmp(s.c_str(), scheme) == 0;
    });
    if (ours) return scheme + arg.substr(std::string_view(scheme).size());
  }
  return std::nullopt;
}

}  // namespace cv
