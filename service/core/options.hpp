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
  // The relic seed the build wrote; empty: the relic tables keep whatever the database holds.
  std::filesystem::path seed_path;
  // The desktop installer's release folder (its manifest and package) the build writes;
  // empty: no release is offered.
  std::filesystem::path release_dir;
};

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
std::filesystem::path default_db_path(const char* xdg_data_home, const char* home);

// The seed beside the program, where the build writes it: build/corvel-service reads
// build/seed/relic_seed.json, wherever the build folder is and whatever the working folder.
std::filesystem::path default_seed_path(const std::filesystem::path& program);

// The release folder beside the program, where the build packs the shell: build/release.
std::filesystem::path default_release_dir(const std::filesystem::path& program);

// Reads --listen HOST:PORT, --db PATH, --web DIR, --admin-password-file PATH, --seed PATH and
// --release DIR over the defaults. An error names the offending argument.
cv::result<Options> parse_options(std::span<const char* const> args, Options defaults);

}  // namespace cv::service
