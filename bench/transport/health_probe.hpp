#pragma once
// What an ordinary client meets while the service is under load: GET /api/health from
// 127.0.0.1 ten times a second, on one kept-alive connection and on a fresh connection each
// time; an answer later than the wait, or other than 200, is a failure.
#include <memory>
#include <set>

#include "bench/transport/figures.hpp"
#include "bench/transport/http_connection.hpp"

namespace cv_bench {

class HealthProbe {
 public:
  HealthProbe(Loop& loop, int port) : loop_(loop), port_(port), kept_(HttpConnection::make(loop, port)) {}

  void run_for(Clock::duration span);
  // The span is over and every probe has its answer or its failure.
  bool done() const { return Clock::now() >= until_ && !kept_->busy() && fresh_.empty(); }

  Latencies kept_alive;
  Latencies fresh_connection;

 private:
  void tick();
  static void record(Latencies& into, Clock::time_point sent, const Answer& answer);

  Loop& loop_;
  const int port_;
  Clock::time_point until_;
  std::shared_ptr<HttpConnection> kept_;
  std::set<std::shared_ptr<HttpConnection>> fresh_;
};

}  // namespace cv_bench
