/*
 * Resolves a host and port, then creates, binds and listens on a close-on-exec, non-blocking
 * socket, and returns it with the port the kernel reports. The descriptor has one owner at a time:
 * moving or releasing it leaves -1 behind, which the destructor skips. Each failure comes back as
 * text that starts with the address asked for.
 */
#include "service/core/listen_socket.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace cv::service {
namespace {

struct AddressListFree {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

std::string bind_problem(int error) {
  return error == EADDRINUSE ? "address in use" : std::strerror(error);
}

int bound_port(int fd) {
  sockaddr_storage addr{};
  socklen_t size = sizeof addr;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) return 0;
  if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
  return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
}

}  // namespace

ListenSocket::~ListenSocket() {
  if (fd_ >= 0) ::close(fd_);
}

ListenSocket& ListenSocket::operator=(ListenSocket&& other) noexcept {
  if (this != &other) {
    // The socket held so far is closed before the new one is taken, or its descriptor would leak.
    if (fd_ >= 0) ::close(fd_);
    port_ = other.port_;
    fd_ = other.release();
  }
  return *this;
}

int ListenSocket::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

cv::result<ListenSocket> listen_on(const std::string& host, int port) {
  const std::string where = "cannot listen on " + host + ":" + std::to_string(port) + ": ";
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (int failed = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); failed != 0) {
    return cv::fail(where + gai_strerror(failed));
  }
  // Owned only from here on, since a failed lookup leaves no list to free.
  std::unique_ptr<addrinfo, AddressListFree> list(found);
  // Only the first address found is used. Wrapping the descriptor at once lets the early returns
  // below close it.
  ListenSocket sock(::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, found->ai_protocol),
                    0);
  if (sock.fd() < 0) return cv::fail(where + std::strerror(errno));
  int yes = 1;
  // Takes effect only when set before bind.
  setsockopt(sock.fd(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(sock.fd(), found->ai_addr, found->ai_addrlen) != 0) return cv::fail(where + bind_problem(errno));
  if (::listen(sock.fd(), SOMAXCONN) != 0) return cv::fail(where + std::strerror(errno));
  int fd = sock.release();
  // The port is read back after binding because a request for port 0 learns its real number only
  // then.
  return ListenSocket(fd, bound_port(fd));
}

}  // namespace cv::service
