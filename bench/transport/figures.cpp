/*
 * Turns raw readings into the numbers the benchmark prints. Latencies collect as milliseconds and
 * are sorted only when a percentile is asked for, while a process's memory and thread count are
 * parsed afresh from /proc at each call. The peak sampler folds such readings into a running
 * maximum through a timer that re-arms itself on the loop.
 */
#include "bench/transport/figures.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace cv_bench {

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double Latencies::percentile(double p) const {
  if (ms.empty()) return 0;
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  // The index is p times the count, cut down to a whole number: p 0.5 of 4 samples picks index 2,
  // the third smallest. At p 1.0 the product equals the count, so the clamp keeps it on the last
  // element, the maximum.
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

std::string Latencies::summary() const {
  char text[160];
  std::snprintf(text, sizeof text, "%zu answered, p50 %.1f ms, p99 %.1f ms, max %.1f ms, failures %d", ms.size(),
                percentile(0.5), percentile(0.99), percentile(1.0), failures);
  return text;
}

ProcessFigures process_figures(pid_t pid) {
  ProcessFigures figures;
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string key;
    long value = 0;
    // Lines whose second field is not a number fail here and are skipped. If the file cannot be
    // opened, both figures stay 0.
    if (!(fields >> key >> value)) continue;
    if (key == "VmRSS:") figures.rss_kib = value;
    if (key == "Threads:") figures.threads = value;
  }
  return figures;
}

PeakSampler::PeakSampler(Loop& loop, pid_t pid, ProcessFigures start) : loop_(loop), pid_(pid), peak_(start) {
  sample();
}

void PeakSampler::sample() {
  auto now = process_figures(pid_);
  peak_ = {std::max(peak_.rss_kib, now.rss_kib), std::max(peak_.threads, now.threads)};
  // The loop has no way to cancel a timer, so the lambda holds its own share of the flag and can
  // test it after the sampler is gone.
  loop_.after(std::chrono::milliseconds(500), [this, alive = alive_] {
    if (*alive) sample();
  });
}

int knob(const char* name, int fallback) {
  const char* text = std::getenv(name);
  // Unset, non-numeric, zero and negative values all end in the fallback.
  int value = text ? std::atoi(text) : 0;
  return value > 0 ? value : fallback;
}

}  // namespace cv_bench
