/*
 * Maps a URL path to a file under the web folder in two stages: the text of the path is checked
 * first, then the real location once symlinks are resolved. The second stage compares path
 * components, so the root has to come from canonical_web_root; a root with a symlink in it would
 * not match.
 */
#include "service/core/web_paths.hpp"

#include <algorithm>
#include <string>
#include <system_error>

namespace cv::service {
namespace {

namespace fs = std::filesystem;

bool starts_with_segment(std::string_view path, std::string_view prefix) {
  // The slash test keeps "/apiary" out of "/api". The index is in range, since a path that starts
  // with the prefix and differs from it is longer.
  return path == prefix || (path.starts_with(prefix) && path[prefix.size()] == '/');
}

bool is_inside(const fs::path& root, const fs::path& candidate) {
  auto [root_end, _] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
  return root_end == root.end();
}

}  // namespace

bool is_safe_web_path(std::string_view url_path) {
  if (!url_path.starts_with('/')) return false;
  if (url_path.find('\0') != std::string_view::npos || url_path.find('\\') != std::string_view::npos) return false;
  std::size_t start = 1;
  while (start <= url_path.size()) {
    // Without a further slash the end is the text's size, so the last segment is checked too:
    // "/a/.." gives "a", then "..".
    std::size_t end = std::min(url_path.find('/', start), url_path.size());
    if (url_path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<fs::path> canonical_web_root(const fs::path& web_dir) {
  std::error_code ec;
  fs::path root = fs::canonical(web_dir, ec);
  if (ec || !fs::is_directory(root, ec)) return std::nullopt;
  return root;
}

std::optional<fs::path> resolve_web_file(const fs::path& root, std::string_view url_path) {
  if (!is_safe_web_path(url_path) || url_path.ends_with('/')) return std::nullopt;
  std::error_code ec;
  // The leading slash is dropped because joining an absolute path would replace root.
  fs::path candidate = fs::weakly_canonical(root / fs::path(url_path.substr(1)), ec);
  if (ec || !is_inside(root, candidate)) return std::nullopt;
  if (!fs::is_regular_file(candidate, ec)) return std::nullopt;
  return candidate;
}

std::string_view cache_control_for(std::string_view url_path) {
  if (is_static_path(url_path)) return "public, max-age=31536000, immutable";
  if (url_path == "/build-stamp.json") return "no-store";
  return "no-cache";
}

bool is_api_path(std::string_view url_path) {
  return starts_with_segment(url_path, "/api");
}

bool is_static_path(std::string_view url_path) {
  return starts_with_segment(url_path, "/static");
}

}  // namespace cv::service
