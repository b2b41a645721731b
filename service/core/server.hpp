#pragma once
// The HTTP transport: an event-driven server (a few polling threads over epoll) that reads each
// request within the service's bounds, runs it on a fixed pool of workers, writes the answer,
// and serves event streams without holding a thread. Per client it bounds the head (431), the
// body (413, read only with a declared length: a chunked body is refused with 411), the
// connections per address, and the time a silent connection stays open. Each request gets one
// log line: method, path without its query, status and milliseconds.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "service/core/exchange.hpp"
#include "service/core/listen_socket.hpp"
#include "src/common/result.hpp"

namespace cv::service {

class Server {
 public:
  // Runs on a worker for every request the transport has read; whatever it throws becomes
  // the internal-error answer.
  using Answerer = std::function<HttpAnswer(const HttpRequest&)>;
  // The largest body a request may send, judged from its head; runs on a polling thread.
  using BodyLimit = std::function<std::size_t(const HttpRequest&)>;

  // Without a body limit, every request may send up to `max_body_bytes`.
  explicit Server(Answerer answer, BodyLimit body_limit = nullptr);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds and listens; port 0 picks a free port. Answers the real port.
  cv::result<int> bind(const std::string& host, int port);
  // Serves until stop(); false when serving could not start.
  bool run();
  // Safe from any thread, also before run(). Requests already read are answered; streams end.
  void stop();
  bool running() const { return running_; }

  class Transport;

 private:
  Answerer answer_;
  BodyLimit body_limit_;
  ListenSocket listener_;
  std::mutex mutex_;
  std::condition_variable stop_cv_;
  bool stop_asked_ = false;
  std::atomic<bool> running_ = false;
};

}  // namespace cv::service
