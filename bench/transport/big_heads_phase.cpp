/*
 * Sends requests whose heads exceed 64 KB to a freshly started service and reports the statuses,
 * the answer times and how much the service's memory grew. Requests alternate between two variants
 * built once beforehand; each answer, or its absence, is tallied and starts the next request. All
 * of this runs as callbacks on one event loop, and the two memory readings are taken around it.
 */
#include <cstdio>
#include <map>

#include "bench/transport/figures.hpp"
#include "bench/transport/http_connection.hpp"
#include "bench/transport/phases.hpp"

namespace cv_bench {
namespace {

constexpr std::size_t head_bytes = 70 * 1024;
constexpr int in_flight = 32;
constexpr auto answer_wait = 10s;
constexpr auto phase_deadline = 120s;

// Over 64 KB either way: in one header line, or in many short ones (a count limit, not a
// line limit, is what stops those).
std::string big_head(int port, bool one_line) {
  std::string extra;
  if (one_line) {
    extra = "X-Fill: " + std::string(head_bytes, 'a') + "\r\n";
  } else {
    // Ten lines of 92 bytes, ninety of 93 and then 94 each: 764 lines pass the 71,680 bytes.
    for (int i = 0; extra.size() < head_bytes; ++i)
      extra += "X-Fill-" + std::to_string(i) + ": " + std::string(80, 'a') + "\r\n";
  }
  return get_request(port, "/api/health", extra);
}

struct Variant {
  const char* name;
  std::string request;
  std::map<int, int> statuses;  // status (0: no answer) -> count
  Latencies answers;
};

std::string statuses_text(const std::map<int, int>& statuses) {
  std::string text;
  for (auto [status, count] : statuses) {
    text += (text.empty() ? "" : ", ") + (status ? std::to_string(status) : std::string("no answer")) + " x" +
            std::to_string(count);
  }
  return text;
}

}  // namespace

void big_heads_phase(const Bench& bench) {
  const int count = knob("TRANSPORT_BENCH_BIG_HEADS", 1000);
  auto service = start_service(bench, "b");
  if (!service) return;
  const int port = service->port();
  Variant variants[] = {{"one header line", big_head(port, true), {}, {}},
                        {"many header lines", big_head(port, false), {}, {}}};
  Loop loop;
  // Settled memory of a started service, before any head.
  loop.run_until(Clock::now() + 1s, [] { return false; });
  long rss_before = process_figures(service->pid()).rss_kib;

  int started = 0, finished = 0;
  // A std::function, so that the lambda can call itself by name from the answer handler.
  std::function<void()> send_next = [&] {
    if (started >= count) return;
    int n = started++;
    // Even numbers take the single long line and odd ones the many lines, so the default 1000
    // makes 500 of each.
    Variant& variant = variants[n % 2];
    auto connection = HttpConnection::make(loop, port, n);
    auto sent = Clock::now();
    connection->request(variant.request, answer_wait, [&, connection, sent](const Answer& answer) mutable {
      ++variant.statuses[answer.status];
      variant.answers.add(sent, Clock::now());
      ++finished;
      // Released after the handler, from the loop, not while its own member is running.
      loop.after(0ms, [connection = std::move(connection)] {});
      send_next();
    });
  };
  // Starts 32 chains; since each finished request starts one more, at most 32 await an answer at a
  // time.
  for (int i = 0; i < in_flight; ++i) send_next();
  bool done = loop.run_until(Clock::now() + phase_deadline, [&] { return finished == count; });
  // Another second of loop time lets released connections go before memory is read again.
  loop.run_until(Clock::now() + 1s, [] { return false; });
  long rss_after = process_figures(service->pid()).rss_kib;

  for (const auto& v : variants) {
    std::printf("b head of %zu KB in %s: %s; answered in p50 %.1f ms, max %.1f ms\n", head_bytes / 1024, v.name,
                statuses_text(v.statuses).c_str(), v.answers.percentile(0.5), v.answers.percentile(1.0));
  }
  std::printf("b memory: VmRSS %ld MiB before, %ld MiB after %d big heads (%+ld KiB)%s\n", rss_before / 1024,
              rss_after / 1024, finished, rss_after - rss_before, done ? "" : " - phase deadline passed");
  stop_and_report(*service, "b", "no connections");
}

}  // namespace cv_bench
