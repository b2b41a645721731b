/*
 * Carries one HTTP exchange at a time over a non-blocking socket, driven by the loop's events. A
 * request connects if needed, is written as far as the socket takes it, and then incoming bytes
 * gather in a buffer that is parsed again from its start after each read until a whole answer is
 * there. Success, failure and timeout all end in finish, which releases the callback before
 * running it. A connection must be owned by a shared_ptr, because events and timers take
 * references to it.
 */
#include "bench/transport/http_connection.hpp"

#include <strings.h>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

#include "bench/transport/net.hpp"

namespace cv_bench {
namespace {

// The header's value in an answer head, matched without regard to case; empty when absent.
std::string header_value(const std::string& head, const char* name) {
  std::size_t length = std::strlen(name);
  // Starting at the first line break skips the status line, and each step lands on the start of a
  // header line.
  for (std::size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
    if (head.size() > at + 2 + length && strncasecmp(head.c_str() + at + 2, name, length) == 0 &&
        head[at + 2 + length] == ':') {
      std::size_t start = head.find_first_not_of(' ', at + 3 + length);
      // The last header has no line break after it, as the head is passed without its blank line.
      // The search then finds nothing and substr takes the rest.
      std::size_t end = head.find("\r\n", start);
      return head.substr(start, end - start);
    }
  }
  return {};
}

}  // namespace

std::shared_ptr<HttpConnection> HttpConnection::make(Loop& loop, int port, int source) {
  return std::shared_ptr<HttpConnection>(new HttpConnection(loop, port, source));
}

HttpConnection::~HttpConnection() {
  if (fd_ >= 0) {
    loop_.forget(fd_);
    ::close(fd_);
  }
}

void HttpConnection::request(std::string text, Clock::duration wait, Done done) {
  done_ = std::move(done);
  out_ = std::move(text);
  in_.clear();
  unsigned serial = ++serial_;
  // Timers cannot be cancelled, so this one may fire long after its request ended. The weak
  // pointer avoids keeping the connection alive for it, and the serial stops it from failing a
  // later request: if request 1 was answered and request 2 is running, 1 does not match 2 and
  // nothing happens.
  loop_.after(wait, [weak = weak_from_this(), serial] {
    auto self = weak.lock();
    if (self && self->busy() && self->serial_ == serial) self->finish({});
  });
  if (fd_ < 0) {
    fd_ = start_connect(port_, source_);
    // Here the callback runs before request returns, so a caller needs its own state in place
    // beforehand.
    if (fd_ < 0) return finish({});
    connecting_ = true;
    loop_.watch(fd_, EPOLLOUT | EPOLLIN | EPOLLRDHUP, [this](std::uint32_t events) { on_events(events); });
    return;
  }
  flush();
}

void HttpConnection::close() {
  if (fd_ < 0) return;
  loop_.forget(fd_);
  ::close(fd_);
  fd_ = -1;
}

void HttpConnection::on_events(std::uint32_t events) {
  // The callback may drop the last outside owner, as the health probe does with its fresh
  // connections. This reference keeps the object alive until the handler returns.
  auto keep = shared_from_this();
  if (connecting_) {
    if (!connected(fd_)) return finish({});
    connecting_ = false;
  }
  if (events & EPOLLOUT) flush();
  // The flush above may have closed the socket, so the descriptor is tested again.
  if (fd_ >= 0 && (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) read_available();
}

void HttpConnection::flush() {
  long sent = send_some(fd_, out_);
  // A service may answer (431) and close before it has read the whole request.
  if (sent < 0) {
    read_available();
    if (busy()) finish({});
    return;
  }
  out_.erase(0, static_cast<std::size_t>(sent));
  // Write readiness is watched only while bytes remain. An idle socket is nearly always writable
  // and would otherwise wake the loop on every turn.
  loop_.rewatch(fd_, (out_.empty() ? 0u : EPOLLOUT) | EPOLLIN | EPOLLRDHUP);
}

void HttpConnection::read_available() {
  char bytes[65536];
  for (;;) {
    ssize_t got = ::recv(fd_, bytes, sizeof bytes, MSG_DONTWAIT);
    if (got > 0) {
      in_.append(bytes, static_cast<std::size_t>(got));
      continue;
    }
    // Zero bytes means the peer has closed, and an error other than "nothing to read now" is
    // treated the same way.
    bool closed = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    if (busy() && parse(closed)) {
      Answer answer = std::move(answer_);
      bool ends = closed || strncasecmp(header_value(answer.body, "Connection").c_str(), "close", 5) == 0;
      answer.body.erase(0, answer.body.find("\r\n\r\n") + 4);
      // Closing comes before the callback, so that a request made from inside it opens a new
      // connection instead of using the ending one.
      if (ends) close();
      return finish(std::move(answer));
    }
    if (closed) {
      close();
      if (busy()) finish({});
    }
    return;
  }
}

// On success `answer_.body` holds the head, a blank line and the body, for the caller to split.
bool HttpConnection::parse(bool closed) {
  auto head_end = in_.find("\r\n\r\n");
  if (head_end == std::string::npos) return false;
  std::string head = in_.substr(0, head_end);
  std::size_t space = head.find(' ');
  int status = space == std::string::npos ? 0 : std::atoi(head.c_str() + space + 1);
  std::string body = in_.substr(head_end + 4);
  std::string length = header_value(head, "Content-Length");
  if (!length.empty()) {
    // The body is still short, so parsing waits for more. Bytes beyond the stated length are cut
    // off below.
    if (body.size() < std::stoul(length)) return false;
    body.resize(std::stoul(length));
  } else if (strncasecmp(header_value(head, "Transfer-Encoding").c_str(), "chunked", 7) == 0) {
    std::string joined;
    for (std::size_t at = 0;;) {
      auto line_end = body.find("\r\n", at);
      if (line_end == std::string::npos) return false;
      std::size_t size = std::stoul(body.substr(at, line_end - at), nullptr, 16);
      // A chunk counts only when its data and closing line break have both arrived. For
      // "5\r\nhello\r\n0\r\n\r\n" the size line ends at 1, the data starts at 3 and the next chunk
      // at 1 + 2 + 5 + 2 = 10, where size 0 ends the body.
      if (body.size() < line_end + 2 + size + 2) return false;
      if (size == 0) break;
      joined += body.substr(line_end + 2, size);
      at = line_end + 2 + size + 2;
    }
    body = std::move(joined);
  } else if (!closed && status != 204 && status != 304) {
    // With neither a length nor chunks, only the close marks the end of the body. Statuses 204 and
    // 304 carry none and so pass at once.
    return false;
  }
  answer_ = {status, head + "\r\n\r\n" + body};
  return true;
}

void HttpConnection::finish(Answer answer) {
  // Without an answer the socket is dropped, so that a late reply cannot be taken for the next
  // request's.
  if (answer.status == 0) close();
  Done done = std::move(done_);
  // A moved-from std::function has no guaranteed state. Clearing it makes busy() false before the
  // callback runs, which allows the callback to send the next request.
  done_ = nullptr;
  if (done) done(answer);
}

namespace {

std::string host_line(int port) {
  return "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
}

}  // namespace

std::string get_request(int port, const std::string& path, const std::string& extra) {
  return "GET " + path + " HTTP/1.1\r\n" + host_line(port) + extra + "\r\n";
}

std::string post_json(int port, const std::string& path, const std::string& body, const std::string& extra) {
  return "POST " + path + " HTTP/1.1\r\n" + host_line(port) +
         "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra + "\r\n" +
         body;
}

}  // namespace cv_bench
