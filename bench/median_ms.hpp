#pragma once
// The median wall time of a step over a number of runs, for the capture programs.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

inline int bench_runs() {
  const char* text = std::getenv("BENCH_RUNS");
  const int runs = text ? std::atoi(text) : 0;
  return runs > 0 ? runs : 15;
}

template <class Step>
double median_ms(int runs, Step step) {
  std::vector<double> samples;
  for (int i = 0; i < runs; ++i) {
    const auto started = std::chrono::steady_clock::now();
    step();
    samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  std::sort(samples.begin(), samples.end());
  const std::size_t mid = samples.size() / 2;
  return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}
