#pragma once
// The listening socket, made here rather than by the HTTP library so that its options are
// ours: SO_REUSEADDR only (a restart may take the port over from connections still closing),
// never SO_REUSEPORT, with which a second service on the same address would start as well and
// the kernel would split the connections between the two; and the widest backlog, so that a
// burst of connections (a page's parallel module loads) never stalls on SYN retries.
#include <string>

#include "src/common/result.hpp"

namespace cv::service {

class ListenSocket {
 public:
  ListenSocket() = default;
  ListenSocket(int fd, int port) : fd_(fd), port_(port) {}
  ~ListenSocket();
  ListenSocket(ListenSocket&& other) noexcept : fd_(other.release()), port_(other.port_) {}
  ListenSocket& operator=(ListenSocket&& other) noexcept;

  int fd() const { return fd_; }
  int port() const { return port_; }
  // Hands the socket over to whoever closes it from now on.
  int release();

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Binds and listens; port 0 picks a free port. A port taken by another program fails with
// "address in use" in the text.
cv::result<ListenSocket> listen_on(const std::string& host, int port);

}  // namespace cv::service
