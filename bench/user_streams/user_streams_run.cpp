/*
 * Measures one user count from service start to service stop. Idle memory is read first, then the
 * streams are opened, then messages and health requests run side by side on the same loop. Once
 * counting has stopped, each accepted message is matched with its arrival on the friend's stream,
 * and the figures are printed and returned.
 */
#include "bench/user_streams/user_streams_run.hpp"

#include <algorithm>
#include <cstdio>

#include "bench/transport/figures.hpp"
#include "bench/transport/health_probe.hpp"
#include "bench/user_streams/friend_messages.hpp"
#include "bench/user_streams/user_streams.hpp"

namespace cv_bench {
namespace {

constexpr auto message_every = 10s;
// With 1000 users each sending every 10 s, about 100 messages a second share these connections.
constexpr int message_connections = 16;
constexpr auto open_deadline = 60s;
// Frames of the last messages still on their way.
constexpr auto frame_grace = 3s;

// Looks up each message by round on the stream of the sender's friend: if user 0 has friend_index
// 1, its round 3 message is sought in held[1].arrivals under 3. Held has one entry per user in the
// run, so each sender's friend must be in the run too.
void count_frames(const PacedRequests& messages, const std::vector<BefriendedUser>& users,
                  const std::vector<UserStreams::Held>& held, UserStreamFigures& figures) {
  Latencies delays;
  for (const auto& message : messages.requests) {
    if (!message.ok) continue;
    const auto& stream = held[static_cast<std::size_t>(users[static_cast<std::size_t>(message.sender)].friend_index)];
    // A friend whose stream never opened can't receive the frame, so the message counts neither as
    // expected nor as lost.
    if (stream.status != 200) continue;
    ++figures.expected;
    auto seen = stream.arrivals.find(message.round);
    if (seen == stream.arrivals.end()) {
      ++figures.lost;
    } else {
      delays.add(message.sent, seen->second);
    }
  }
  for (const auto& stream : held) figures.repeated += stream.repeated;
  figures.delay_p50 = delays.percentile(0.5);
  figures.delay_p99 = delays.percentile(0.99);
  figures.delay_max = delays.percentile(1.0);
}

void print_refusals(const PacedRequests& messages) {
  for (const auto& [status, refusal] : messages.refused) {
    std::printf("  refused with %d x%d, e.g. %s\n", status, refusal.first, refusal.second.substr(0, 200).c_str());
  }
}

}  // namespace

std::optional<UserStreamFigures> run_user_streams(const Bench& bench, const std::vector<BefriendedUser>& users,
                                                  int count, std::chrono::seconds holding) {
  const std::string name = std::to_string(count) + " users";
  auto service = start_service(bench, name.c_str());
  if (!service) return std::nullopt;
  const int port = service->port();
  UserStreamFigures figures;
  figures.users = count;
  // Declared before the streams, messages, probe and sampler that are given it, so it is destroyed
  // after them.
  Loop loop;
  // The condition never holds, so this runs the loop for a full second before idle memory is read.
  loop.run_until(Clock::now() + 1s, [] { return false; });
  auto idle = process_figures(service->pid());
  figures.rss_idle_mib = idle.rss_kib / 1024;

  auto began = Clock::now();
  UserStreams streams(loop, port, users, count);
  // Refused streams count as answered too, so they don't hold up the wait. Passing the deadline
  // doesn't end the run; it goes on with the streams that did open.
  bool all_answered = loop.run_until(began + open_deadline, [&] { return streams.answered == count; });
  loop.run_until(Clock::now() + 1s, [] { return false; });
  figures.open = streams.opened;
  auto with_streams = process_figures(service->pid());
  // The cost per stream is the memory growth over the opened streams: 20480 KiB more with 1000
  // open gives 20.5 KiB. With none open it prints 0 instead of dividing by zero.
  std::printf("%s: %d of %d streams open in %.1f s%s; RSS %ld MiB idle, %ld MiB with them (%.1f KiB per stream)\n",
              name.c_str(), streams.opened, count, ms_between(began, Clock::now()) / 1000,
              all_answered ? "" : " (open deadline passed)", idle.rss_kib / 1024, with_streams.rss_kib / 1024,
              streams.opened ? static_cast<double>(with_streams.rss_kib - idle.rss_kib) / streams.opened : 0.0);
  std::fflush(stdout);

  auto messages = friend_messages(loop, port, users, count, message_every, message_connections);
  HealthProbe probe(loop, port);
  PeakSampler sampler(loop, service->pid(), with_streams);
  messages.run_for(holding);
  probe.run_for(holding);
  bool finished = loop.run_until(Clock::now() + holding + 30s, [&] { return messages.done() && probe.done(); });
  loop.run_until(Clock::now() + frame_grace, [] { return false; });
  // Must come before the service is stopped, or the streams it closes on its way out would count
  // as ended while held.
  streams.stop();

  figures.ended = streams.ended;
  // This is the number of latencies recorded, not of messages due, which is printed below from
  // messages.requests.
  figures.sent = static_cast<long>(messages.answers.ms.size());
  figures.refused = messages.answers.failures;
  count_frames(messages, users, streams.held(), figures);
  figures.rss_peak_mib = sampler.peak().rss_kib / 1024;
  figures.threads_peak = sampler.peak().threads;
  figures.health_p99 = probe.kept_alive.percentile(0.99);
  figures.health_fresh_p99 = probe.fresh_connection.percentile(0.99);
  figures.health_failures = probe.kept_alive.failures + probe.fresh_connection.failures;

  std::printf("%s: messages due %zu over %lld s, %d late by over 100 ms%s; answers %s\n", name.c_str(),
              messages.requests.size(), static_cast<long long>(holding.count()), messages.late,
              finished ? "" : " (deadline passed)", messages.answers.summary().c_str());
  print_refusals(messages);
  std::printf("%s: frames %ld expected, %ld lost, %ld repeated; streams ended by the service %d\n", name.c_str(),
              figures.expected, figures.lost, figures.repeated, figures.ended);
  std::printf("%s: send -> frame p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", name.c_str(), figures.delay_p50,
              figures.delay_p99, figures.delay_max);
  std::printf("%s: service RSS peak %ld MiB, threads peak %ld\n", name.c_str(), figures.rss_peak_mib,
              figures.threads_peak);
  std::printf("%s: health kept-alive %s\n", name.c_str(), probe.kept_alive.summary().c_str());
  std::printf("%s: health fresh      %s\n", name.c_str(), probe.fresh_connection.summary().c_str());
  stop_and_report(*service, name.c_str(), std::to_string(streams.opened) + " streams");
  return figures;
}

}  // namespace cv_bench
