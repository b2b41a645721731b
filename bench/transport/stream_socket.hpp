#pragma once
// One event stream held by a client on a loop: connects from a crowd address, asks for the
// path with the member's session, and hands on the answer's status, each frame and the end.
#include <functional>
#include <string>

#include "bench/transport/loop.hpp"
#include "tests/support/sse_reader.hpp"

namespace cv_bench {

class StreamSocket {
 public:
  struct Handlers {
    std::function<void(int status)> on_status;  // 0: the connection failed
    std::function<void(const cv_test::SseFrame&)> on_frame;
    std::function<void()> on_end;  // the service ended a stream that had begun
  };

  StreamSocket(Loop& loop, int port, int source, const std::string& path, const std::string& session,
               Handlers handlers);
  ~StreamSocket();
  StreamSocket(const StreamSocket&) = delete;
  StreamSocket& operator=(const StreamSocket&) = delete;

  // The client vanishes: a reset (SO_LINGER 0), or a plain close (a FIN) after reading what came.
  void drop(bool reset);

 private:
  void on_events(std::uint32_t events);
  void end(int status_if_none);

  Loop& loop_;
  int fd_;
  bool connecting_ = true;
  std::string request_;
  Handlers handlers_;
  cv_test::SseParser parser_;
  bool status_told_ = false;
};

}  // namespace cv_bench
