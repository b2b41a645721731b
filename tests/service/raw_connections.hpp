#pragma once
// Connections to the service at the socket level, for tests that hold many at once, choose
// the address they come from, or stop halfway through a request.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/loopback.hpp"

namespace cv::service::testing {

// A connection from a loopback address of the test's choosing; -1 when it failed.
inline int connect_from(const char* from, int port) {
  return cv_test::connect_loopback(port, from);
}

// Asks for health on the connection and keeps it open; the status, or 0 when the service
// closed the connection or did not answer.
inline int health_on(int fd, int port) {
  std::string request = "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return 0;
  std::string answer;
  while (answer.find("\r\n\r\n") == std::string::npos || !answer.ends_with("}")) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 10'000) <= 0) return 0;
    char bytes[4096];
    ssize_t got = ::recv(fd, bytes, sizeof bytes, 0);
    if (got <= 0) return 0;
    answer.append(bytes, static_cast<std::size_t>(got));
  }
  return std::stoi(answer.substr(9, 3));
}

// Closes the sockets it holds.
struct Sockets {
  std::vector<int> fds;
  ~Sockets() {
    for (int fd : fds) ::close(fd);
  }
};

// Sends the start of a request head and never the rest, as a slow client would.
inline bool start_head(int fd, int port) {
  std::string start = "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nX-Slow: ";
  return ::send(fd, start.data(), start.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(start.size());
}

}  // namespace cv::service::testing
