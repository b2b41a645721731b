#pragma once
// Many senders each sending one request per period, the senders spread evenly over it, through
// a few kept-alive connections from 127.0.0.1. Notes when each request was due, sent and
// answered, and what the service answered when it refused one.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/transport/figures.hpp"
#include "bench/transport/http_connection.hpp"

namespace cv_bench {

class PacedRequests {
 public:
  struct Sent {
    int sender;
    int round;  // from 1
    Clock::time_point due, sent, answered;
    bool ok = false;
  };
  // The request text of a sender's round.
  using Make = std::function<std::string(int sender, int round)>;

  PacedRequests(Loop& loop, int port, int senders, Clock::duration every, int connections, Make make);

  void run_for(Clock::duration span);
  // The span is over and every request has its answer.
  bool done() const;

  std::vector<Sent> requests;
  Latencies answers;
  // Sent more than 100 ms after their time, for want of a free connection.
  int late = 0;
  // Answers other than 200 by status (0: none came), with the last body of each.
  std::map<int, std::pair<int, std::string>> refused;

 private:
  void tick();
  void dispatch();

  Loop& loop_;
  const int senders_;
  const Clock::duration every_;
  const Make make_;
  std::vector<std::shared_ptr<HttpConnection>> pool_;
  std::deque<std::size_t> queued_;  // indexes into requests
  Clock::time_point start_, until_;
  long scheduled_ = 0;  // requests due so far, counted over all rounds
};

}  // namespace cv_bench
