#pragma once
// How a request path maps onto the built web app folder, and how each file is cached.
#include <filesystem>
#include <optional>
#include <string_view>

namespace cv::service {

// False for paths that could name something outside the folder: not absolute, a NUL,
// a backslash, or a ".." segment.
bool is_safe_web_path(std::string_view url_path);

// The absolute, symlink-free form of the web folder that resolve_web_file expects;
// nothing when the folder does not exist.
std::optional<std::filesystem::path> canonical_web_root(const std::filesystem::path& web_dir);

// The regular file that url_path names inside root (from canonical_web_root), following
// symlinks only while they stay inside root.
std::optional<std::filesystem::path> resolve_web_file(const std::filesystem::path& root, std::string_view url_path);

// Hashed bundles never change; the stamp and the pages must be fetched fresh.
std::string_view cache_control_for(std::string_view url_path);

bool is_api_path(std::string_view url_path);
bool is_static_path(std::string_view url_path);

}  // namespace cv::service
