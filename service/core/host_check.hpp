#pragma once
// Which Host headers the service answers. A page on another site can point its own name at
// 127.0.0.1 (DNS rebinding) and would then reach the API as same-origin; its requests still
// carry that other name, so only the names of this machine's loopback and of the listening
// address are answered.
#include <string>
#include <string_view>
#include <vector>

namespace cv::service {

class HostCheck {
 public:
  HostCheck() = default;
  // listen_host as given to --listen (an IPv6 address without brackets); port is the real one.
  HostCheck(std::string_view listen_host, int port);

  // host_header is the request's Host value; a name compares in any case, and the port may
  // be left out only when it is HTTP's default.
  bool allows(std::string_view host_header) const;

 private:
  std::vector<std::string> accepted_;
};

}  // namespace cv::service
