#pragma once
// Watches the parked event streams, which the HTTP library no longer looks at: the socket of
// each (a client that hangs up ends its stream at once, rather than at the next write) and the
// clock (a stream quiet for the keep-alive interval is woken to write one). One thread serves
// every stream.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "service/core/served_stream.hpp"

namespace cv::service {

class StreamWatch {
 public:
  StreamWatch();
  ~StreamWatch();
  StreamWatch(const StreamWatch&) = delete;
  StreamWatch& operator=(const StreamWatch&) = delete;

  // Watches the stream on its connection's socket; answers the key to forget it by.
  std::uint64_t watch(const std::shared_ptr<ServedStream>& stream, int socket);
  // Before the connection's socket is closed.
  void forget(std::uint64_t key);
  // Wakes every stream, so that each sees the server stopping.
  void wake_all();
  // Ends the watching thread.
  void stop();

 private:
  struct Watched {
    std::weak_ptr<ServedStream> stream;
    int socket;
  };

  void run();
  void hung_up(std::uint64_t key);
  void wake_quiet();
  std::vector<std::shared_ptr<ServedStream>> streams() const;

  int epoll_ = -1;
  int stop_event_ = -1;
  mutable std::mutex mutex_;
  std::map<std::uint64_t, Watched> watched_;
  std::uint64_t next_key_ = 1;
  std::thread thread_;
};

}  // namespace cv::service
