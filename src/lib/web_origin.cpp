/*
 * Decides which service origin the shell uses and whether a navigation to it may go ahead. web_url
 * picks the origin from the settings or the fallbacks; allow_main_navigation compares a target
 * with it and, when the target begins with it, has probe_web_origin try a TCP connection. The
 * probe connects only to addresses that literal_socket_address can read from the text, so it does
 * no name lookup.
 */
#include "src/lib/web_origin.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>

#include "config/app_context.hpp"
#include "config/origins.hpp"
#include "src/platform/commands/url_pattern.hpp"
#include "src/platform/handles.hpp"
#include "src/platform/system/environment.hpp"

namespace cv {
namespace {

constexpr int kProbeTimeoutMs = 120;

}  // namespace

bool is_thin_shell_mode(std::string_view mode_setting) {
  return trim_white_space(mode_setting) != "embed";
}

bool is_thin_shell(const Settings& settings) {
  return is_thin_shell_mode(settings.shell_mode);
}

std::string web_url_from(std::string_view env_setting, std::string_view built_in) {
  for (std::string_view source : {env_setting, built_in}) {
    // White space goes first, then the slashes, so a setting of " / " becomes empty and the next
    // source is tried.
    auto origin = without_trailing_slashes(trim_white_space(source));
    if (!origin.empty()) return origin;
  }
  return std::string(local_service_origin);
}

std::string web_url(const Settings& settings) {
  return web_url_from(settings.web_url, built_in_service_origin());
}

std::optional<sockaddr_storage> literal_socket_address(std::string_view origin) {
  while (origin.starts_with("http://")) origin.remove_prefix(7);
  while (origin.starts_with("https://")) origin.remove_prefix(8);
  const std::string_view host = origin.substr(0, origin.find('/'));
  sockaddr_storage address{};
  if (host.starts_with('[')) {
    const size_t close = host.find("]:");
    if (close == std::string_view::npos) return std::nullopt;
    // close is the index of "]", so the port starts two characters on and the address lies between
    // the brackets.
    const auto port = parse_port(host.substr(close + 2));
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (!port || inet_pton(AF_INET6, std::string(host.substr(1, close - 1)).c_str(), &v6->sin6_addr) != 1) {
      return std::nullopt;
    }
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(*port);
    return address;
  }
  const size_t colon = host.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto port = parse_port(host.substr(colon + 1));
  auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
  if (!port || inet_pton(AF_INET, std::string(host.substr(0, colon)).c_str(), &v4->sin_addr) != 1) return std::nullopt;
  v4->sin_family = AF_INET;
  v4->sin_port = htons(*port);
  return address;
}

bool probe_web_origin(std::string_view web_url) {
  const auto address = literal_socket_address(web_url);
  // Without a literal address there is nothing to connect to, and the origin counts as reachable.
  if (!address) return true;
  const fd_handle socket_fd(::socket(address->ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!socket_fd) return false;
  const socklen_t length = address->ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  if (::connect(socket_fd.get(), reinterpret_cast<const sockaddr*>(&*address), length) == 0) return true;
  // The socket is non-blocking, so a connection still under way reports EINPROGRESS; other errors
  // end the probe.
  if (errno != EINPROGRESS) return false;
  pollfd waiting{socket_fd.get(), POLLOUT, 0};
  if (::poll(&waiting, 1, kProbeTimeoutMs) != 1) return false;
  // Being writable only means the attempt has ended; SO_ERROR tells whether it succeeded.
  int error = 0;
  socklen_t size = sizeof error;
  return ::getsockopt(socket_fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool allow_main_navigation(std::string_view web_url, std::string_view url) {
  return url.starts_with(web_url) ? probe_web_origin(web_url) : true;
}

}  // namespace cv
