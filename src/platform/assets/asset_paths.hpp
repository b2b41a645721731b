#pragma once
// How a URL path on the embedded origin becomes a stored file, and what type it is.
#include <functional>
#include <string>
#include <string_view>

namespace cv {

struct ResolvedAsset {
  std::string key;
  bool fell_back = false;  // a fallback key was served instead of the path itself
};

// Tries the key, key + ".html", key + "/index.html", then "/index.html".
ResolvedAsset resolve_asset_key(std::string_view url_path, const std::function<bool(std::string_view)>& exists);

// Percent-decodes a path; invalid UTF-8 is replaced by U+FFFD.
std::string percent_decode_path(std::string_view path);

std::string media_type_for(std::string_view key, std::string_view content);

// True for a URL on the embedded origin itself: the custom scheme answers no other host,
// so the stored pages never run on a second origin.
bool on_local_origin(std::string_view url);

}  // namespace cv
