/*
 * Reads the command line as pairs of flag and value, written over a copy of the defaults, and
 * works out default paths from the environment or the program's location. Parsing stops at the
 * first bad argument and returns only its error. When a flag is repeated, the later value wins.
 */
#include "service/core/options.hpp"

#include <charconv>
#include <string_view>

namespace cv::service {
namespace {

cv::status read_listen(std::string_view value, Options& out) {
  // The last colon splits host from port, because an IPv6 address has colons of its own:
  // "[::1]:8080" gives host "::1", once the brackets are off, and port 8080.
  auto colon = value.rfind(':');
  if (colon == std::string_view::npos)
    return cv::fail("--listen expects HOST:PORT, got \"" + std::string(value) + "\"");
  std::string_view host = value.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  std::string_view port_text = value.substr(colon + 1);
  int port = -1;
  auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  // Parsing must use up the whole text, so "80x" is refused; "-1" and "70000" parse as integers
  // and fail on the range instead.
  if (host.empty() || port_text.empty() || ec != std::errc{} || end != port_text.data() + port_text.size() ||
      port < 0 || port > 65535) {
    return cv::fail("--listen expects HOST:PORT with a port from 0 to 65535, got \"" + std::string(value) + "\"");
  }
  out.host = std::string(host);
  out.port = port;
  return cv::ok();
}

// Expects a name that is_known has accepted: the last branch takes whatever is left as
// --admin-password-file, so a new flag needs a branch here as well as an entry there.
cv::status apply(std::string_view name, std::string_view value, Options& out) {
  if (name == "--listen") return read_listen(value, out);
  if (value.empty()) return cv::fail(std::string(name) + " needs a value");
  if (name == "--db") {
    out.db_path = std::string(value);
  } else if (name == "--web") {
    out.web_dir = std::string(value);
  } else if (name == "--seed") {
    out.seed_path = std::string(value);
  } else if (name == "--release") {
    out.release_dir = std::string(value);
  } else {
    out.admin_password_file = std::string(value);
  }
  return cv::ok();
}

bool is_known(std::string_view name) {
  return name == "--listen" || name == "--db" || name == "--web" || name == "--admin-password-file" ||
         name == "--seed" || name == "--release";
}

}  // namespace

std::filesystem::path default_db_path(const char* xdg_data_home, const char* home) {
  std::filesystem::path data_home;
  // A relative or empty XDG_DATA_HOME is ignored. Without HOME either, the path starts at the
  // working folder.
  if (xdg_data_home && std::filesystem::path(xdg_data_home).is_absolute()) {
    data_home = xdg_data_home;
  } else {
    data_home = std::filesystem::path(home ? home : ".") / ".local" / "share";
  }
  return data_home / "com.corvel.lab" / "service.db";
}

std::filesystem::path default_release_dir(const std::filesystem::path& program) {
  return program.parent_path() / "release";
}

std::filesystem::path default_seed_path(const std::filesystem::path& program) {
  return program.parent_path() / "seed" / "relic_seed.json";
}

cv::result<Options> parse_options(std::span<const char* const> args, Options defaults) {
  Options out = std::move(defaults);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    if (!is_known(name)) return cv::fail("unknown argument \"" + std::string(name) + "\"");
    // Keeps the ++i below inside the arguments when a flag comes last.
    if (i + 1 == args.size()) return cv::fail(std::string(name) + " needs a value");
    if (auto applied = apply(name, args[++i], out); !applied) return cv::fail(applied.error());
  }
  return out;
}

}  // namespace cv::service
