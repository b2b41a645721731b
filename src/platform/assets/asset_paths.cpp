/*
 * Turns a requested URL path into the key of a stored file, and works out a file's media type.
 * resolve_asset_key decodes the path, joins its components into a key and asks the caller's exists
 * function about that key and its fallbacks in turn.
 */
#include "src/platform/assets/asset_paths.hpp"

#include <glib.h>

#include <array>

#include "src/common/media_types.hpp"
#include "src/platform/commands/acl.hpp"
#include "src/platform/commands/url_pattern.hpp"
#include "src/platform/handles.hpp"

namespace cv {
namespace {

// Gives -1 for a character that is no hex digit, which makes the decoder copy the percent sign as
// it stands.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Joins the non-empty components, so "a//b" and "/a/b" name the same key.
std::string key_from_path(std::string_view path) {
  std::string key;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (end > start) key += "/" + std::string(path.substr(start, end - start));
    start = end + 1;
  }
  return key;
}

}  // namespace

std::string percent_decode_path(std::string_view path) {
  std::string bytes;
  bytes.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    // Both digits must lie inside the path: "%41" becomes "A", while "%4" and "%zz" are copied
    // unchanged.
    if (path[i] == '%' && i + 2 < path.size()) {
      const int hi = hex_value(path[i + 1]), lo = hex_value(path[i + 2]);
      if (hi >= 0 && lo >= 0) {
        bytes += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    bytes += path[i];
  }
  // Validation waits until all bytes are decoded, because one UTF-8 character may span several
  // escapes.
  return take_string(g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())));
}

ResolvedAsset resolve_asset_key(std::string_view url_path, const std::function<bool(std::string_view)>& exists) {
  if (url_path.ends_with('/')) url_path.remove_suffix(1);
  std::string path = percent_decode_path(url_path);
  if (path.empty())
    path = "index.html";
  else if (path.front() == '/')
    path.erase(0, 1);
  const std::string key = key_from_path(path);
  // "/docs/" tries "/docs", "/docs.html", "/docs/index.html", then "/index.html"; a match after
  // the first counts as a fallback.
  const std::array<std::string, 4> candidates{key, key + ".html", key + "/index.html", "/index.html"};
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (exists(candidates[i])) return {candidates[i], i > 0};
  }
  return {"/index.html", true};
}

std::string media_type_for(std::string_view key, std::string_view content) {
  static constexpr std::string_view png_signature = "\x89PNG\r\n\x1a\n";
  // The content is checked before the name, so a PNG stored under another extension is still
  // labelled image/png.
  if (content.starts_with(png_signature)) return "image/png";
  return std::string(media_type_for_name(key));
}

bool on_local_origin(std::string_view url) {
  const auto parts = parse_url(url);
  return parts && parts->hierarchical && !parts->port && parts->scheme + "://" + parts->host == local_origin;
}

}  // namespace cv
