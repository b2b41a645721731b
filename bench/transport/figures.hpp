#pragma once
// What the benchmark reads and prints: latency percentiles, the service's own memory and
// threads from /proc, and the environment knobs that shorten a run.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/transport/loop.hpp"

namespace cv_bench {

double ms_between(Clock::time_point from, Clock::time_point to);

struct Latencies {
  std::vector<double> ms;
  int failures = 0;

  void add(Clock::time_point sent, Clock::time_point answered) { ms.push_back(ms_between(sent, answered)); }
  double percentile(double p) const;
  // "n answered, p50 .. ms, p99 .. ms, max .. ms, failures n"
  std::string summary() const;
};

// The service's resident memory in KiB and its thread count, from /proc/<pid>/status.
struct ProcessFigures {
  long rss_kib = 0;
  long threads = 0;
};
ProcessFigures process_figures(pid_t pid);

// The highest of the service's figures, read every 500 ms on the loop from `start` on, for as
// long as the sampler lives.
class PeakSampler {
 public:
  PeakSampler(Loop& loop, pid_t pid, ProcessFigures start);
  ~PeakSampler() { *alive_ = false; }
  PeakSampler(const PeakSampler&) = delete;
  PeakSampler& operator=(const PeakSampler&) = delete;

  const ProcessFigures& peak() const { return peak_; }

 private:
  void sample();

  Loop& loop_;
  pid_t pid_;
  ProcessFigures peak_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// An environment knob, positive, or the fallback.
int knob(const char* name, int fallback);

}  // namespace cv_bench
