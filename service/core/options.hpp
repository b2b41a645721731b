#pragma once
// Command-line flags of the service program.
#include <filesystem>
#include <span>
#include <string>

#include "src/common/result.hpp"

namespace cv::service {

struct Options {
  std::string host = "127.0.0.1";
  int port = 5173;
  std::string db_path;  // a file, or ":memory:"
  std::filesystem::path web_dir = "dist";
  // A file holding the seeded administrator's password; empty: no administrator is seeded.
  std::filesystem::path admin_password_file;
};

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::filesystem::path default_db_path(const char* xdg_data_home, const char* home);

// Reads --listen HOST:PORT, --db PATH, --web DIR and --admin-password-file PATH; db_path starts as default_db.
// An error names the offending argument.
cv::result<Options> parse_options(std::span<const char* const> args, std::string default_db);

}  // namespace cv::service
