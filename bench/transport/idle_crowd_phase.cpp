/*
 * Checks whether the service still answers ordinary clients while a large crowd of connections
 * does nothing useful. The crowd is opened and given time to settle, then health probes run on the
 * same loop, and finally the service is stopped with the crowd still connected. An unsettled crowd
 * is reported, but the probing goes ahead.
 */
#include <cstdio>

#include "bench/transport/crowd.hpp"
#include "bench/transport/figures.hpp"
#include "bench/transport/health_probe.hpp"
#include "bench/transport/phases.hpp"

namespace cv_bench {
namespace {

constexpr auto connect_deadline = 60s;

}  // namespace

void idle_crowd_phase(const Bench& bench) {
  const int idle = knob("TRANSPORT_BENCH_IDLE", 10000);
  const int slow = knob("TRANSPORT_BENCH_SLOW", 1100);
  const auto probing = std::chrono::seconds(knob("TRANSPORT_BENCH_SECONDS", 15));
  auto service = start_service(bench, "a");
  if (!service) return;
  Loop loop;
  // Declared after the loop and so destroyed before it. It also lives to the end of the function,
  // which keeps its connections open during the stop below.
  Crowd crowd(loop, service->port());
  auto began = Clock::now();
  crowd.open(idle, slow);
  bool settled = loop.run_until(began + connect_deadline, [&] { return crowd.settled(); });
  std::printf("a crowd of %d idle + %d slow-header connections %s after %.1f s: %s\n", idle, slow,
              settled ? "settled" : "NOT settled", ms_between(began, Clock::now()) / 1000, crowd.describe().c_str());
  std::fflush(stdout);

  HealthProbe probe(loop, service->port());
  probe.run_for(probing);
  // Five seconds beyond the span leave room for the last probes, whose own wait is shorter.
  loop.run_until(Clock::now() + probing + 5s, [&] { return probe.done(); });
  auto figures = process_figures(service->pid());
  std::printf("a health, kept-alive connection: %s\n", probe.kept_alive.summary().c_str());
  std::printf("a health, fresh connections:     %s\n", probe.fresh_connection.summary().c_str());
  std::printf("a after %lld s of probing: %s; service RSS %ld MiB, threads %ld\n",
              static_cast<long long>(probing.count()), crowd.describe().c_str(), figures.rss_kib / 1024,
              figures.threads);
  // Connections cut off are taken from those that came up: 10,000 idle with none cut and 1,100
  // slow with 200 cut leave 10,900.
  int open = crowd.idle.up - crowd.idle.cut + crowd.slow.up - crowd.slow.cut;
  stop_and_report(*service, "a", std::to_string(open) + " crowd connections");
}

}  // namespace cv_bench
