#pragma once
// Every room's host changes its relic once a second, the rooms spread evenly over the second,
// through a few kept-alive connections from 127.0.0.1. Notes when each change was sent.
#include <deque>
#include <memory>
#include <vector>

#include "bench/transport/figures.hpp"
#include "bench/transport/http_connection.hpp"
#include "bench/transport/seed.hpp"

namespace cv_bench {

class RoomChanger {
 public:
  struct Change {
    int room;
    int seq;
    Clock::time_point due, sent, answered;
    bool ok = false;
  };

  RoomChanger(Loop& loop, int port, const std::vector<SeededRoom>& rooms, int connections);

  void run_for(Clock::duration span);
  // The span is over and every change has its answer.
  bool done() const;

  std::vector<Change> changes;
  Latencies answers;
  // Sent more than 100 ms after their time, for want of a free connection.
  int late = 0;

 private:
  void tick();
  void dispatch();

  Loop& loop_;
  const int port_;
  const std::vector<SeededRoom>& rooms_;
  std::vector<std::shared_ptr<HttpConnection>> pool_;
  std::deque<std::size_t> queued_;  // indexes into changes
  Clock::time_point start_, until_;
  long scheduled_ = 0;  // changes due so far, counted over all rounds
};

}  // namespace cv_bench
