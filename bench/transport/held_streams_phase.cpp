/*
 * Measures what it costs the service to hold a stream for every member of every room, and how its
 * changes fan out to them. Crowds of stream clients open first, then room changes and health
 * probes run together on this thread's loop for the holding time. After a grace period the crowds
 * are stopped, and each accepted change is matched by room and round with the arrivals recorded on
 * that room's streams. Memory is read before the streams open, once they are open and after the
 * hold, so the figures can be compared.
 */
#include <algorithm>
#include <cstdio>
#include <thread>

#include "bench/transport/figures.hpp"
#include "bench/transport/health_probe.hpp"
#include "bench/transport/phases.hpp"
#include "bench/transport/room_changer.hpp"
#include "bench/transport/stream_crowd.hpp"

namespace cv_bench {
namespace {

constexpr int reader_threads = 2;
constexpr int change_connections = 96;
constexpr auto open_deadline = 120s;
// Frames of the last changes still on their way.
constexpr auto frame_grace = 3s;

// Losses are counted per stream and change, so one change missed by three streams adds three to
// lost.
struct Tally {
  long expected = 0, lost = 0;
  int streams_losing = 0, most_lost = 0;
  Latencies delays;
  // From the change's answer (the commit is behind it), and from its first frame on any stream:
  // what the fan-out itself adds to the database's write.
  Latencies after_answer, after_first;
};

// Takes a change's sender as its room's index, so it must be below rooms. If a change is sent at 0
// ms and answered at 7 ms, and three of its room's four streams see it at 5, 6 and 9 ms, this adds
// 4 expected and 1 lost, delays of 5, 6 and 9, after_answer values of -2, -1 and 2, and
// after_first values of 0, 1 and 4.
Tally count_frames(const std::vector<PacedRequests::Sent>& changes, const std::vector<StreamCrowd::Held>& held,
                   std::size_t rooms) {
  std::vector<std::vector<const StreamCrowd::Held*>> by_room(rooms);
  for (const auto& h : held) {
    // A stream that was refused can receive no frames, so it is left out here and does not count
    // as losing them. The pointers lead into held, which must not change while counting.
    if (h.status == 200) by_room[static_cast<std::size_t>(h.room)].push_back(&h);
  }
  Tally tally;
  std::map<const StreamCrowd::Held*, int> lost_by_stream;
  for (const auto& change : changes) {
    // A change that did not succeed promises no frame, so it adds nothing to expected.
    if (!change.ok) continue;
    std::vector<Clock::time_point> seen_at;
    for (const auto* h : by_room[static_cast<std::size_t>(change.sender)]) {
      ++tally.expected;
      auto seen = h->arrivals.find(change.round);
      if (seen == h->arrivals.end()) {
        ++tally.lost;
        ++lost_by_stream[h];
      } else {
        seen_at.push_back(seen->second);
      }
    }
    // A change seen on no stream has its losses counted already, but it has no first arrival to
    // measure from.
    if (seen_at.empty()) continue;
    auto first = *std::min_element(seen_at.begin(), seen_at.end());
    for (auto at : seen_at) {
      tally.delays.add(change.sent, at);
      tally.after_answer.add(change.answered, at);
      tally.after_first.add(first, at);
    }
  }
  // Only streams with at least one loss have an entry, so the map's size is the number of streams
  // losing.
  tally.streams_losing = static_cast<int>(lost_by_stream.size());
  for (auto [stream, lost] : lost_by_stream) tally.most_lost = std::max(tally.most_lost, lost);
  return tally;
}

// Every member of every room on a stream, split over the reader threads.
std::vector<std::unique_ptr<StreamCrowd>> crowds_for(int port, const std::vector<SeededRoom>& rooms) {
  // The first room's member count stands for every room, so there must be at least one room and
  // all must be of equal size.
  const std::size_t seats = rooms.front().members.size();
  std::vector<std::unique_ptr<StreamCrowd>> crowds;
  for (int t = 0; t < reader_threads; ++t) {
    std::vector<std::pair<int, int>> seats_of_thread;
    // Rooms are dealt out in turn: with two threads, one takes rooms 0, 2, 4 and the other 1, 3,
    // 5. All seats of a room therefore stay in one crowd.
    for (std::size_t r = t; r < rooms.size(); r += reader_threads) {
      for (std::size_t s = 0; s < seats; ++s) seats_of_thread.emplace_back(static_cast<int>(r), static_cast<int>(s));
    }
    // With 2,500 rooms of 4, the last argument is 0 for the first crowd and 5000 for the second:
    // the number of seats handed out before it.
    crowds.push_back(std::make_unique<StreamCrowd>(port, rooms, std::move(seats_of_thread),
                                                   t * static_cast<int>(rooms.size() * seats / reader_threads)));
  }
  return crowds;
}

// The member pointer lets one function add up opened, answered or ended. Each counter is loaded
// separately, so a total taken while streams are changing is not a single snapshot.
int sum(const std::vector<std::unique_ptr<StreamCrowd>>& crowds, std::atomic<int> StreamCrowd::*member) {
  int total = 0;
  for (const auto& c : crowds) total += ((*c).*member).load();
  return total;
}

void print_streams(const std::vector<StreamCrowd::Held>& held, int ended) {
  std::map<int, int> statuses;
  for (const auto& h : held) ++statuses[h.status];
  std::string text;
  for (auto [status, n] : statuses) text += " " + std::to_string(status) + " x" + std::to_string(n);
  std::printf("c stream answers (0: none):%s; ended by the service while held: %d\n", text.c_str(), ended);
}

void print_changes(const PacedRequests& changer, std::chrono::seconds holding, bool finished) {
  // A request that never went out still has the default time point, which is how sent ones are
  // told from those merely due.
  auto sent = std::count_if(changer.requests.begin(), changer.requests.end(),
                            [](const auto& change) { return change.sent != Clock::time_point{}; });
  std::printf("c changes: %zu due over %lld s, %ld sent (%d late by over 100 ms)%s; answers %s\n",
              changer.requests.size(), static_cast<long long>(holding.count()), static_cast<long>(sent), changer.late,
              finished ? "" : " (deadline passed)", changer.answers.summary().c_str());
}

void print_frames(const Tally& tally) {
  std::printf("c frames: %ld expected, %ld lost (%d streams lost any, at most %d on one)\n", tally.expected, tally.lost,
              tally.streams_losing, tally.most_lost);
  std::printf("c fan-out, change request -> frame: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
              tally.delays.percentile(0.5), tally.delays.percentile(0.99), tally.delays.percentile(1.0));
  std::printf("c fan-out, change answer -> frame:  p50 %.1f ms, p99 %.1f ms, max %.1f ms (negative: frame first)\n",
              tally.after_answer.percentile(0.5), tally.after_answer.percentile(0.99),
              tally.after_answer.percentile(1.0));
  std::printf("c fan-out, first frame -> each frame of a change: p99 %.1f ms, max %.1f ms\n",
              tally.after_first.percentile(0.99), tally.after_first.percentile(1.0));
}

}  // namespace

void held_streams_phase(const Bench& bench) {
  const auto holding = std::chrono::seconds(knob("TRANSPORT_BENCH_SECONDS", 20));
  auto service = start_service(bench, "c");
  if (!service) return;
  const int port = service->port();
  Loop loop;
  // A condition that is never true makes run_until a plain pause that keeps serving the loop. Here
  // it gives the service a second before its idle memory is read.
  loop.run_until(Clock::now() + 1s, [] { return false; });
  auto idle = process_figures(service->pid());

  auto crowds = crowds_for(port, bench.rooms);
  auto began = Clock::now();
  for (auto& c : crowds) c->start();
  // One stream per seat: 2,500 rooms of 4 make 10,000. Both waits share one deadline, but
  // run_until tests its condition before the clock, so the second still gets one check after the
  // first has used up the time.
  const int wanted = static_cast<int>(bench.rooms.size() * bench.rooms.front().members.size());
  // Refused streams answer but never open: then every answer is what is waited for.
  bool all_answered =
      loop.run_until(began + open_deadline, [&] { return sum(crowds, &StreamCrowd::opened) == wanted; }) ||
      loop.run_until(began + open_deadline, [&] { return sum(crowds, &StreamCrowd::answered) == wanted; });
  loop.run_until(Clock::now() + 1s, [] { return false; });
  const int open = sum(crowds, &StreamCrowd::opened);
  auto with_streams = process_figures(service->pid());
  // Growth in KiB is divided by the open streams: from 20,480 to 60,480 with 10,000 open is 4.0
  // KiB each. With none open it prints 0 rather than dividing by zero.
  std::printf(
      "c streams: %d of %d opened in %.1f s%s; service RSS %ld MiB idle, %ld MiB with them (%.1f KiB per stream)\n",
      open, wanted, ms_between(began, Clock::now()) / 1000, all_answered ? "" : " (open deadline passed)",
      idle.rss_kib / 1024, with_streams.rss_kib / 1024,
      open ? static_cast<double>(with_streams.rss_kib - idle.rss_kib) / open : 0.0);
  std::fflush(stdout);

  auto changer = room_changes(loop, port, bench.rooms, change_connections);
  HealthProbe probe(loop, port);
  // Starting from the reading with all streams open means the reported peak cannot fall below it.
  PeakSampler sampler(loop, service->pid(), with_streams);
  changer.run_for(holding);
  probe.run_for(holding);
  // The extra 30 s lets requests sent near the end of the hold get their answer or run out of
  // time. The loop returns sooner once both are done.
  bool finished = loop.run_until(Clock::now() + holding + 30s, [&] { return changer.done() && probe.done(); });
  loop.run_until(Clock::now() + frame_grace, [] { return false; });
  // Read before the crowds stop, so that the figures still include the cost of the held streams.
  auto after = process_figures(service->pid());
  for (auto& c : crowds) c->stop();

  // One combined list, filled completely before counting, since count_frames keeps pointers to its
  // elements.
  std::vector<StreamCrowd::Held> held;
  for (auto& c : crowds) held.insert(held.end(), c->held().begin(), c->held().end());
  print_streams(held, sum(crowds, &StreamCrowd::ended));
  print_changes(changer, holding, finished);
  print_frames(count_frames(changer.requests, held, bench.rooms.size()));
  std::printf("c service: RSS %ld MiB after the hold (peak %ld MiB), threads %ld (peak %ld)\n", after.rss_kib / 1024,
              sampler.peak().rss_kib / 1024, after.threads, sampler.peak().threads);
  std::printf("c health during the fan-out, kept-alive: %s\n", probe.kept_alive.summary().c_str());
  std::printf("c health during the fan-out, fresh:      %s\n", probe.fresh_connection.summary().c_str());
  stop_and_report(*service, "c", std::to_string(open) + " streams");
}

}  // namespace cv_bench
