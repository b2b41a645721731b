// The service's transport under load, against the real program started as a child on a
// seeded temporary database. Prints one line per figure:
//   a  10,000 idle + 1,100 slow-header connections from 127.0.0.2-254: GET /api/health from
//      127.0.0.1 (kept-alive and fresh) for 15 s, then SIGTERM with all of them open;
//   b  request heads over 64 KB: the status answered, the service's memory after 1,000;
//   c  2,500 rooms x 4 members holding the room's stream, one change a second per room for
//      20 s: frames lost, change -> frame delay, memory per stream, threads;
//   d  a stream client that vanishes (reset, plain close): time until its room hears it left.
// Usage: transport_bench [phases, e.g. "ad"; default abcd]
// Knobs: TRANSPORT_BENCH_SECONDS (probing in a, holding in c), TRANSPORT_BENCH_IDLE,
//   TRANSPORT_BENCH_SLOW, TRANSPORT_BENCH_BIG_HEADS, TRANSPORT_BENCH_ROOMS,
//   TRANSPORT_BENCH_VANISH_TRIALS, TRANSPORT_BENCH_VANISH_WAIT (s), TRANSPORT_BENCH_SERVICE
//   (another program taking the service's arguments), TRANSPORT_BENCH_LOG (its error stream).
// The database lives under TMPDIR: TMPDIR=/dev/shm takes the disk's syncs out of the changes.
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/transport/figures.hpp"
#include "bench/transport/net.hpp"
#include "bench/transport/phases.hpp"

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  const std::string phases = argc > 1 ? argv[1] : "abcd";
  const long files = cv_bench::raise_open_files_limit();
  auto folder = cv_bench::RunFolder::make("transport-bench");
  if (!folder) return 1;
  cv_bench::Bench bench = cv_bench::bench_in(*folder, "TRANSPORT_BENCH");
  const int rooms = cv_bench::knob("TRANSPORT_BENCH_ROOMS", 2500);
  auto seeding = cv_bench::Clock::now();
  try {
    bench.rooms = cv_bench::seed_rooms(bench.db_path, rooms, 4);
  } catch (const std::exception& e) {
    return std::fprintf(stderr, "seeding failed: %s\n", e.what()), 1;
  }
  std::printf("transport bench: %s, open files %ld, %d rooms x 4 members seeded in %.1f s\n", bench.program.c_str(),
              files, rooms, cv_bench::ms_between(seeding, cv_bench::Clock::now()) / 1000);
  std::fflush(stdout);

  const std::pair<char, void (*)(const cv_bench::Bench&)> all[] = {
      {'a', cv_bench::idle_crowd_phase},
      {'b', cv_bench::big_heads_phase},
      {'c', cv_bench::held_streams_phase},
      {'d', cv_bench::vanished_streams_phase},
  };
  for (auto [name, phase] : all) {
    if (phases.find(name) == std::string::npos) continue;
    phase(bench);
    std::fflush(stdout);
  }
  return 0;
}
