#pragma once
// The benchmark's four phases, each against a fresh start of the program on the seeded
// database, each with its own deadline so that a service that cannot cope never hangs the run.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/transport/seed.hpp"
#include "tests/service/child_service.hpp"

namespace cv_bench {

struct Bench {
  std::filesystem::path program;  // the service, or a stand-in taking its arguments
  std::string db_path;
  std::filesystem::path log;  // the program's error stream
  std::vector<SeededRoom> rooms;
};

// A folder of its own under TMPDIR for a run's database, removed with everything in it when
// the run ends; nothing when it cannot be made.
class RunFolder {
 public:
  static std::unique_ptr<RunFolder> make(const char* name);
  ~RunFolder() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  explicit RunFolder(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// A run against the built service (or the program <knobs>_SERVICE names, its error stream to
// <knobs>_LOG) on a database in the folder.
Bench bench_in(const RunFolder& folder, const std::string& knobs);

// Nothing (and a line saying so) when the program did not announce its address.
std::unique_ptr<cv::service::testing::ChildService> start_service(const Bench& bench, const char* phase);
// SIGTERM and the wait for the exit: one line with the time and the exit status.
void stop_and_report(cv::service::testing::ChildService& service, const char* phase, const std::string& open);

// a: idle and slow-header crowds while health is probed, then SIGTERM with all of them open.
void idle_crowd_phase(const Bench& bench);
// b: request heads over 64 KB: the answer, and the service's memory after a thousand.
void big_heads_phase(const Bench& bench);
// c: every member of every room holding the room's stream while each room changes once a second.
void held_streams_phase(const Bench& bench);
// d: a stream whose client vanished: how long until the room stops counting it.
void vanished_streams_phase(const Bench& bench);

}  // namespace cv_bench
