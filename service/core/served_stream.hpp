#pragma once
// One event stream on its connection. The stream holds no thread: the server's content reader
// writes what is queued and, when nothing is, parks the connection (suspends it); a new frame,
// the end of the subscription, a due keep-alive or the client's hang-up unparks it, and the
// reader runs again. The connection is touched only while it is alive and under the stream's
// lock, so a wake-up from any thread can never resume a connection that is gone.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "service/core/event_stream.hpp"

struct MHD_Connection;

namespace cv::service {

class ServedStream {
 public:
  using Clock = std::chrono::steady_clock;

  // The stream of a route's answer on its connection, woken by its subscription from now on.
  // `stopping` turns every later read into the stream's end.
  static std::shared_ptr<ServedStream> open(EventStream stream, MHD_Connection* connection,
                                            const std::atomic<bool>& stopping);
  ServedStream(EventStream stream, MHD_Connection* connection, const std::atomic<bool>& stopping);
  ~ServedStream();
  ServedStream(const ServedStream&) = delete;
  ServedStream& operator=(const ServedStream&) = delete;

  // The content reader: bytes written into `out`; 0 when the stream parked its connection;
  // the library's end marks when the stream is over (cleanly, or because the client went).
  ssize_t read(char* out, std::size_t room);

  // Unparks the connection so that the reader runs again. Any thread.
  void wake();
  // The client closed its end: the stream ends at the next read, and is woken for it.
  void hang_up();
  // The connection is gone; its stream ends here, with its subscription and `on_end`.
  void close();

  // True when nothing was written for `quiet`, so a keep-alive is due.
  bool quiet_for(Clock::duration quiet) const;
  MHD_Connection* connection() const { return connection_; }

 private:
  // Takes what the subscription queued into the pending text; false once it has ended.
  bool take_frames();
  void append_frame(const Frame& frame);
  // Leaves the hub and runs on_end, once.
  void finish();

  mutable std::mutex mutex_;
  MHD_Connection* const connection_;
  const std::atomic<bool>& stopping_;
  std::shared_ptr<Subscription> subscription_;
  std::vector<Frame> opening_;
  std::function<void()> on_end_;
  std::string pending_;
  std::size_t sent_ = 0;
  std::uint64_t last_order_ = 0;
  Clock::time_point last_write_ = Clock::now();
  bool opened_ = false;
  bool parked_ = false;
  bool hung_up_ = false;
  bool closed_ = false;
  bool finished_ = false;
};

}  // namespace cv::service
