/*
 * Runs one HTTP event stream over a non-blocking socket. The first event settles the connect and
 * sends the request; later ones feed received bytes to the parser, which yields the status and
 * then frames. A handler must not destroy the socket it is called from, because the code goes on
 * using it.
 */
#include "bench/transport/stream_socket.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include "bench/transport/net.hpp"

namespace cv_bench {

StreamSocket::StreamSocket(Loop& loop, int port, int source, const std::string& path, const std::string& session,
                           Handlers handlers)
    : loop_(loop), fd_(start_connect(port, source)), handlers_(std::move(handlers)) {
  request_ = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
             "\r\nAccept: text/event-stream\r\nCookie: cv_session=" + session + "\r\n\r\n";
  if (fd_ < 0) {
    // Deferred through the loop so that on_status does not run inside the constructor, before the
    // owner holds the pointer.
    loop_.after(0ms, [this] { end(0); });
    return;
  }
  loop_.watch(fd_, EPOLLOUT | EPOLLIN | EPOLLRDHUP, [this](std::uint32_t events) { on_events(events); });
}

StreamSocket::~StreamSocket() {
  if (fd_ < 0) return;
  loop_.forget(fd_);
  ::close(fd_);
}

void StreamSocket::drop(bool reset) {
  if (fd_ < 0) return;
  // Taken off the loop before closing, as the system may give the same number to the next socket.
  // No handler is called for a drop.
  loop_.forget(fd_);
  if (reset) {
    close_with_reset(fd_);
  } else {
    drain(fd_);
    ::close(fd_);
  }
  fd_ = -1;
}

void StreamSocket::on_events(std::uint32_t events) {
  if (connecting_) {
    // The request must go out in one send; a partial one counts as a failed connection.
    if (!connected(fd_) || send_some(fd_, request_) != static_cast<long>(request_.size())) return end(0);
    connecting_ = false;
    loop_.rewatch(fd_, EPOLLIN | EPOLLRDHUP);
    return;
  }
  if (!(events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) return;
  char bytes[65536];
  ssize_t got = ::recv(fd_, bytes, sizeof bytes, MSG_DONTWAIT);
  if (got < 0 && errno == EAGAIN) return;
  // Zero bytes means the service closed its side, a negative count an error.
  if (got <= 0) return end(0);
  parser_.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
  if (!status_told_ && parser_.status() != 0) {
    status_told_ = true;
    if (handlers_.on_status) handlers_.on_status(parser_.status());
  }
  for (; !parser_.frames.empty(); parser_.frames.pop_front()) {
    if (handlers_.on_frame) handlers_.on_frame(parser_.frames.front());
  }
}

// Tells the owner once: on_status if no status was reported yet, otherwise on_end. The descriptor
// is closed and set to -1 first, so a later drop() or the destructor does nothing.
void StreamSocket::end(int status_if_none) {
  if (fd_ >= 0) {
    loop_.forget(fd_);
    ::close(fd_);
    fd_ = -1;
  }
  if (!status_told_) {
    status_told_ = true;
    if (handlers_.on_status) handlers_.on_status(status_if_none);
    return;
  }
  if (handlers_.on_end) handlers_.on_end();
}

}  // namespace cv_bench
