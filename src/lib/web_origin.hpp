#pragma once
// The shell's two modes and the service origin, and the main window's navigation filter.
#include <netinet/in.h>
#include <sys/socket.h>

#include <optional>
#include <string>
#include <string_view>

#include "src/platform/system/settings.hpp"

namespace cv {

// True unless the shell-mode setting, trimmed, is exactly "embed".
bool is_thin_shell(const Settings& settings);
bool is_thin_shell_mode(std::string_view mode_setting);

// The service origin without trailing "/": the web-url setting, else the built-in origin,
// else the local service.
std::string web_url(const Settings& settings);
std::string web_url_from(std::string_view env_setting, std::string_view built_in);

// The host part of an origin when it is a literal IPv4 or bracketed IPv6 address with a
// port; host names and addresses without a port give none.
std::optional<sockaddr_storage> literal_socket_address(std::string_view origin);

// False only when the origin is a literal address that refuses a TCP connection within
// 120 ms.
bool probe_web_origin(std::string_view web_url);

// Navigations into the service origin `web_url` go ahead only while the service answers.
bool allow_main_navigation(std::string_view web_url, std::string_view url);

}  // namespace cv
