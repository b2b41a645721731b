#pragma once
// The HTTP server and its hooks: host check, body limit, request log, error shape, exception
// mapping, compression, thread pool.
#include <httplib.h>

#include <string>

#include "service/core/host_check.hpp"
#include "src/common/result.hpp"

namespace cv::service {

class Server {
 public:
  Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Where features register their routes; the first matching pattern wins.
  httplib::Server& routes() { return http_; }

  // Binds and listens; port 0 picks a free port. Answers the real port.
  cv::result<int> bind(const std::string& host, int port);
  // Serves until stop(); false when the accept loop failed.
  bool run();
  // Safe from any thread; in-flight requests finish first.
  void stop();
  bool running() const { return http_.is_running(); }

 private:
  // The library listens with a backlog of 5, so a burst of connections (a page's parallel
  // module loads, several event streams) would stall on SYN retries; this widens it.
  class Listener : public httplib::Server {
   public:
    void widen_backlog();
  };

  Listener http_;
  // Set by bind, before the workers that read it start.
  HostCheck hosts_;
};

}  // namespace cv::service
