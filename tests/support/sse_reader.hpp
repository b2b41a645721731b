#pragma once
// A reader of the service's event streams at the socket level, for tests and benchmarks that
// need to see each frame as it arrives, close a stream abruptly, or hold hundreds at once.
// `SseParser` turns the bytes of one HTTP response into its status and frames; `SseClient`
// is one blocking connection over it.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <arpa/inet.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/loopback.hpp"

namespace cv_test {

struct SseFrame {
  std::string event;
  std::string data;
};

class SseParser {
 public:
  // Feeds bytes as they came from the socket.
  void feed(std::string_view bytes) {
    buffer_.append(bytes);
    for (;;) {
      if (status_ == 0 && !read_head()) return;
      if (status_ != 0 && !chunked_) return read_plain_body();
      if (!read_chunk()) return;
    }
  }

  int status() const { return status_; }
  // The final chunk came (the stream ended cleanly).
  bool finished() const { return finished_; }
  // Comment lines seen (keep-alives) and the `retry` field, if any.
  int comments() const { return comments_; }
  std::optional<int> retry() const { return retry_; }
  // The whole body of an answer that is not a stream.
  const std::string& plain_body() const { return plain_; }

  std::deque<SseFrame> frames;

 private:
  bool read_head() {
    auto end = buffer_.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    std::string head = buffer_.substr(0, end);
    buffer_.erase(0, end + 4);
    status_ = std::stoi(head.substr(head.find(' ') + 1, 3));
    chunked_ = head.find("Transfer-Encoding: chunked") != std::string::npos;
    return true;
  }

  // A stream may also come without chunks, ended by the close.
  void read_plain_body() {
    read_lines(buffer_);
    plain_ += buffer_;
    buffer_.clear();
  }

  bool read_chunk() {
    auto line_end = buffer_.find("\r\n");
    if (line_end == std::string::npos) return false;
    std::size_t size = std::stoul(buffer_.substr(0, line_end), nullptr, 16);
    if (buffer_.size() < line_end + 2 + size + 2) return false;
    std::string chunk = buffer_.substr(line_end + 2, size);
    buffer_.erase(0, line_end + 2 + size + 2);
    if (size == 0) {
      finished_ = true;
      return false;
    }
    read_lines(chunk);
    return true;
  }

  void read_lines(const std::string& chunk) {
    text_ += chunk;
    std::size_t start = 0;
    for (std::size_t end; (end = text_.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = text_.substr(start, end - start);
      if (line.empty()) {
        if (!pending_.event.empty() || !pending_.data.empty()) frames.push_back(std::move(pending_));
        pending_ = {};
      } else if (line[0] == ':') {
        ++comments_;
      } else if (line.rfind("event: ", 0) == 0) {
        pending_.event = line.substr(7);
      } else if (line.rfind("data: ", 0) == 0) {
        pending_.data += (pending_.data.empty() ? "" : "\n") + line.substr(6);
      } else if (line.rfind("retry: ", 0) == 0) {
        retry_ = std::stoi(line.substr(7));
      }
    }
    text_.erase(0, start);
  }

  std::string buffer_;
  std::string text_;
  std::string plain_;
  SseFrame pending_;
  int status_ = 0;
  bool chunked_ = false;
  bool finished_ = false;
  int comments_ = 0;
  std::optional<int> retry_;
};

// Opens a loopback connection and sends a GET of the path with the session cookie; -1 when the
// connection failed. `from` is the loopback address to connect from (the service caps
// connections per address), empty for the system's choice.
inline int open_event_stream(int port, const std::string& path, const std::string& session,
                             const std::string& from = {}) {
  int fd = connect_loopback(port, from);
  if (fd < 0) return -1;
  std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\nAccept: text/event-stream\r\nCookie: cv_session=" + session + "\r\n\r\n";
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
    ::close(fd);
    return -1;
  }
  return fd;
}

class SseClient {
 public:
  SseClient(int port, const std::string& path, const std::string& session)
      : fd_(open_event_stream(port, path, session)) {}
  ~SseClient() { close(); }
  SseClient(const SseClient&) = delete;
  SseClient& operator=(const SseClient&) = delete;

  // The next frame, or nothing when none came within the wait or the stream is over.
  std::optional<SseFrame> next(std::chrono::milliseconds wait = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (parser_.frames.empty() && !over()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !read_some(left)) break;
    }
    if (parser_.frames.empty()) return std::nullopt;
    SseFrame frame = std::move(parser_.frames.front());
    parser_.frames.pop_front();
    return frame;
  }

  // The next frame of this event, skipping others; nothing as `next`.
  std::optional<SseFrame> next_of(const std::string& event, std::chrono::milliseconds wait = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      auto frame = next(std::max(left, std::chrono::milliseconds(0)));
      if (!frame || frame->event == event) return frame;
    }
  }

  // Waits for the response head; the HTTP status, or 0 when none came.
  int status(std::chrono::milliseconds wait = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (parser_.status() == 0 && !closed_) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !read_some(left)) break;
    }
    return parser_.status();
  }

  // Waits until the server ends the stream (final chunk or closed connection); true when it did.
  bool ends_within(std::chrono::milliseconds wait) {
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (!over()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !read_some(left)) break;
    }
    return over();
  }

  const SseParser& parser() const { return parser_; }

  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  bool over() const { return parser_.finished() || closed_; }

  bool read_some(std::chrono::milliseconds wait) {
    if (fd_ < 0) {
      closed_ = true;
      return false;
    }
    pollfd p{fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
    if (ready <= 0) return false;
    char bytes[16384];
    ssize_t got = ::recv(fd_, bytes, sizeof bytes, 0);
    if (got <= 0) {
      closed_ = true;
      return false;
    }
    parser_.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
    return true;
  }

  int fd_;
  SseParser parser_;
  bool closed_ = false;
};

}  // namespace cv_test
