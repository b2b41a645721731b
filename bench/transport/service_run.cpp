/*
 * Prepares, starts and stops the service process for the phases. The environment chooses the
 * program and its log, the run's folder holds the database, and each start announces a port that
 * the phase then connects to. A failed start is printed and answered with null, so callers must
 * check before use.
 */
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include "bench/transport/figures.hpp"
#include "bench/transport/phases.hpp"

namespace cv_bench {
namespace {

constexpr auto stop_wait = 30s;

}  // namespace

std::unique_ptr<RunFolder> RunFolder::make(const char* name) {
  std::string path = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
  // mkdtemp replaces the X's inside `path` itself, so the string then names the folder made.
  if (!mkdtemp(path.data())) return std::perror("mkdtemp"), nullptr;
  return std::unique_ptr<RunFolder>(new RunFolder(std::move(path)));
}

Bench bench_in(const RunFolder& folder, const std::string& knobs) {
  // `rooms` stays empty here; a phase that needs seeded rooms relies on the caller to fill it.
  Bench bench;
  const char* program = std::getenv((knobs + "_SERVICE").c_str());
  bench.program = program ? program : CV_SERVICE_BINARY;
  const char* log = std::getenv((knobs + "_LOG").c_str());
  bench.log = log ? log : "/dev/null";
  bench.db_path = folder.path() + "/bench.db";
  return bench;
}

std::unique_ptr<cv::service::testing::ChildService> start_service(const Bench& bench, const char* phase) {
  // Port 0 lets the system pick a free one, which port() tells afterwards.
  auto service = std::make_unique<cv::service::testing::ChildService>(
      bench.program,
      std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", bench.db_path, "--web", "/nonexistent"}, bench.log);
  if (service->port() != 0) return service;
  std::printf("%s: the service did not start (see %s)\n", phase, bench.log.c_str());
  return nullptr;
}

void stop_and_report(cv::service::testing::ChildService& service, const char* phase, const std::string& open) {
  auto began = Clock::now();
  auto code = service.stop(SIGTERM, std::chrono::duration_cast<std::chrono::milliseconds>(stop_wait));
  double ms = ms_between(began, Clock::now());
  if (code) {
    std::printf("%s SIGTERM with %s open: exited after %.0f ms, status %d\n", phase, open.c_str(), ms, *code);
  } else if (ms >= 1000.0 * static_cast<double>(stop_wait.count())) {
    std::printf("%s SIGTERM with %s open: still running after %.0f s, killed\n", phase, open.c_str(), ms / 1000);
  } else {
    std::printf("%s SIGTERM with %s open: ended by a signal after %.0f ms\n", phase, open.c_str(), ms);
  }
}

}  // namespace cv_bench
