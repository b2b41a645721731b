#include "src/lib/web_origin.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <charconv>
#include <cstring>

#include "config/app_context.hpp"
#include "src/platform/handles.hpp"
#include "src/platform/system/environment.hpp"

namespace cv {
namespace {

constexpr std::string_view kLocalService = "http://127.0.0.1:5173";
constexpr int kProbeTimeoutMs = 120;

std::string without_trailing_slashes(std::string text) {
  while (text.ends_with('/')) text.pop_back();
  return text;
}

std::optional<std::uint16_t> parse_port(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

}  // namespace

bool is_thin_shell_mode(std::string_view mode_setting) { return trim_white_space(mode_setting) != "embed"; }

bool is_thin_shell() { return is_thin_shell_mode(env_text("CV_SHELL_MODE")); }

std::string web_url_from(std::string_view env_setting, std::string_view built_in) {
  for (std::string_view source : {env_setting, built_in}) {
    auto origin = without_trailing_slashes(trim_white_space(source));
    if (!origin.empty()) return origin;
  }
  return std::string(kLocalService);
}

std::string web_url() { return web_url_from(env_text("CV_WEB_URL"), built_in_service_origin()); }

std::optional<sockaddr_storage> literal_socket_address(std::string_view origin) {
  while (origin.starts_with("http://")) origin.remove_prefix(7);
  while (origin.starts_with("https://")) origin.remove_prefix(8);
  const std::string_view host = origin.substr(0, origin.find('/'));
  sockaddr_storage address{};
  if (host.starts_with('[')) {
    const size_t close = host.find("]:");
    if (close == std::string_view::npos) return std::nullopt;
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

bool probe_origin(std::string_view origin) {
  const auto address = literal_socket_address(origin);
  if (!address) return true;
  const fd_handle socket_fd(::socket(address->ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!socket_fd) return false;
  const socklen_t length = address->ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
  if (::connect(socket_fd.get(), reinterpret_cast<const sockaddr*>(&*address), length) == 0) return true;
  if (errno != EINPROGRESS) return false;
  pollfd waiting{socket_fd.get(), POLLOUT, 0};
  if (::poll(&waiting, 1, kProbeTimeoutMs) != 1) return false;
  int error = 0;
  socklen_t size = sizeof error;
  return ::getsockopt(socket_fd.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

bool probe_web_origin() { return probe_origin(web_url()); }

bool allow_main_navigation(const std::string& url) {
  return url.starts_with(web_url()) ? probe_web_origin() : true;
}

}  // namespace cv
