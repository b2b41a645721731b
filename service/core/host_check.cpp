/*
 * Builds the list of accepted Host values once, in lower case, and then compares each header with
 * it as a whole, port included.
 */
#include "service/core/host_check.hpp"

#include <algorithm>
#include <cctype>

namespace cv::service {
namespace {

constexpr int default_http_port = 80;

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

HostCheck::HostCheck(std::string_view listen_host, int port) {
  const bool ipv6 = listen_host.find(':') != std::string_view::npos;
  // A Host header puts an IPv6 address in brackets: "::1" with port 8080 is listed as
  // "[::1]:8080".
  const std::string listening = ipv6 ? "[" + lower(listen_host) + "]" : lower(listen_host);
  for (const std::string& name : {listening, std::string("localhost"), std::string("127.0.0.1")}) {
    accepted_.push_back(name + ":" + std::to_string(port));
    // Clients leave out the default port, so on port 80 both "localhost:80" and "localhost" match.
    if (port == default_http_port) accepted_.push_back(name);
  }
}

bool HostCheck::allows(std::string_view host_header) const {
  return std::find(accepted_.begin(), accepted_.end(), lower(host_header)) != accepted_.end();
}

}  // namespace cv::service
