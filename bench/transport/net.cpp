/*
 * Wraps the socket calls that the benchmark's clients share. Connections are non-blocking:
 * start_connect only begins one, and once the socket reports an event, connected tells whether it
 * succeeded. Failures come back as return values and not as exceptions.
 */
#include "bench/transport/net.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace cv_bench {

int start_connect(int port, int n) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  if (n >= 0) {
    // The port is picked at connect, per source address, so 10,000 sockets fit in the range.
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
    addr.sin_addr.s_addr = htonl((127u << 24) | static_cast<std::uint32_t>(2 + n % crowd_addresses));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      return -1;
    }
  }
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // EINPROGRESS is the usual result for a non-blocking socket and means the attempt is under way.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool connected(int fd) {
  int error = 0;
  socklen_t size = sizeof error;
  // Reading SO_ERROR also clears it, so a failure is reported once.
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

long send_some(int fd, std::string_view bytes) {
  ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (sent >= 0) return sent;
  // A full send buffer counts as 0 bytes sent, so the caller keeps its data and waits; -1 means
  // the connection failed.
  return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

void close_with_reset(int fd) {
  // Lingering for zero seconds makes close discard unsent data and send a reset instead of the
  // normal ending.
  linger now{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
  ::close(fd);
}

void drain(int fd) {
  char bytes[16384];
  // Stops when nothing is waiting, and equally on a close or an error, without telling them apart.
  while (::recv(fd, bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
  }
}

long raise_open_files_limit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  // A process may raise its soft limit as far as the hard one without special rights.
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  return static_cast<long>(limit.rlim_cur);
}

}  // namespace cv_bench
