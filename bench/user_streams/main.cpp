// Per-user event streams at scale, against the real service program started as a child on a
// seeded temporary database: N users in pairs of friends, each holding "/api/me/events" and
// sending its friend one message every 10 s (the users spread over the 10 s), while
// GET /api/health is asked from 127.0.0.1 ten times a second. For each N, on a fresh start:
// frames lost, send -> frame delay, the service's memory and threads, health's p99; then one
// table of them all.
// Usage: user_streams_bench [N ...]   (default 500 1000 2000)
// Knobs: USER_BENCH_SECONDS (the hold, default 60), USER_BENCH_SERVICE (another program taking
//   the service's arguments), USER_BENCH_LOG (its error stream). The database lives under TMPDIR.
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/transport/figures.hpp"
#include "bench/transport/net.hpp"
#include "bench/user_streams/user_streams_run.hpp"

namespace {

void print_table(const std::vector<cv_bench::UserStreamFigures>& rows, long seconds) {
  std::printf(
      "\nusers | open | messages (refused) | frames lost | send->frame p50 / p99 ms | RSS idle / peak MiB | "
      "threads | health p99 kept-alive / fresh ms (failures)   [%ld s each]\n",
      seconds);
  for (const auto& r : rows) {
    std::printf("%5d | %4d | %7ld (%ld) | %ld of %ld | %.1f / %.1f | %ld / %ld | %ld | %.1f / %.1f (%d)\n", r.users,
                r.open, r.sent, r.refused, r.lost, r.expected, r.delay_p50, r.delay_p99, r.rss_idle_mib, r.rss_peak_mib,
                r.threads_peak, r.health_p99, r.health_fresh_p99, r.health_failures);
  }
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::max(2, std::atoi(argv[i]) / 2 * 2));
  if (counts.empty()) counts = {500, 1000, 2000};
  const auto holding = std::chrono::seconds(cv_bench::knob("USER_BENCH_SECONDS", 60));
  const long files = cv_bench::raise_open_files_limit();
  auto folder = cv_bench::RunFolder::make("user-streams-bench");
  if (!folder) return 1;
  cv_bench::Bench bench = cv_bench::bench_in(*folder, "USER_BENCH");
  const int most = *std::max_element(counts.begin(), counts.end());
  auto seeding = cv_bench::Clock::now();
  std::vector<cv_bench::BefriendedUser> users;
  try {
    users = cv_bench::seed_friend_pairs(bench.db_path, most);
  } catch (const std::exception& e) {
    return std::fprintf(stderr, "seeding failed: %s\n", e.what()), 1;
  }
  std::printf("user streams bench: %s, open files %ld, %d users in pairs of friends seeded in %.1f s\n",
              bench.program.c_str(), files, most, cv_bench::ms_between(seeding, cv_bench::Clock::now()) / 1000);
  std::fflush(stdout);

  std::vector<cv_bench::UserStreamFigures> rows;
  for (int count : counts) {
    if (auto row = cv_bench::run_user_streams(bench, users, count, holding)) rows.push_back(*row);
    std::fflush(stdout);
  }
  print_table(rows, static_cast<long>(holding.count()));
  return 0;
}
