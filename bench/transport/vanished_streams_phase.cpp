/*
 * Measures how long a room takes to announce that a member whose stream vanished is offline. Each
 * trial uses one room and two streams on a shared loop: the watcher opens first, its state frame
 * opens the leaver, and the leaver's state frame schedules the drop. The watcher's presence frames
 * then stop the clock. Half the trials end by a reset and half by a plain close, reported
 * separately.
 */
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "bench/transport/figures.hpp"
#include "bench/transport/phases.hpp"
#include "bench/transport/stream_socket.hpp"

namespace cv_bench {
namespace {

// Long enough for a frame to every member that the leaver came online.
constexpr auto settle_before_drop = 500ms;

// One room: a member watches while another member's stream vanishes, and times the room's
// word that the other went offline.
struct Trial {
  // Needs at least three members: member 1 watches and member 2 leaves.
  const SeededRoom* room;
  bool reset;
  std::unique_ptr<StreamSocket> watcher = {}, leaver = {};
  // The planned moment of the drop, set 500 ms ahead, so having a value does not mean the stream
  // is gone yet.
  std::optional<Clock::time_point> dropped = {};
  std::optional<double> freed_ms = {};
  bool failed = false;
};

// The handlers keep a reference to `trial`, so it must not move while the loop runs.
void start_trial(Loop& loop, int port, Trial& trial, int source) {
  const auto& members = trial.room->members;
  const std::string path = "/api/team/rooms/" + trial.room->code + "/events";
  const std::string leaver_id = std::to_string(members[2].id);
  auto on_status = [&trial](int status) {
    if (status != 200) trial.failed = true;
  };
  auto open_leaver = [&loop, port, &trial, source, path, on_status, members] {
    StreamSocket::Handlers handlers{.on_status = on_status,
                                    .on_frame =
                                        [&loop, &trial](const cv_test::SseFrame& f) {
                                          // Only the first state frame schedules a drop; later
                                          // ones find `dropped` set.
                                          if (f.event != "state" || trial.dropped) return;
                                          trial.dropped = Clock::now() + settle_before_drop;
                                          loop.at(*trial.dropped, [&trial] { trial.leaver->drop(trial.reset); });
                                        },
                                    .on_end = {}};
    trial.leaver = std::make_unique<StreamSocket>(loop, port, source + 1, path, members[2].session, handlers);
  };
  StreamSocket::Handlers handlers{
      .on_status = on_status,
      .on_frame =
          [&trial, open_leaver, leaver_id](const cv_test::SseFrame& frame) {
            // The leaver waits for the watcher's own state, so the watcher is already listening
            // when the other comes and goes.
            if (frame.event == "state" && !trial.leaver) return open_leaver();
            // Presence frames before the planned drop are about members arriving, or come too
            // early to count.
            if (frame.event != "presence" || !trial.dropped || Clock::now() < *trial.dropped) return;
            auto presence = nlohmann::json::parse(frame.data, nullptr, false);
            // A frame without "online" reads as true and so never counts as the member going
            // offline.
            if (presence.value("userId", "") == leaver_id && presence.value("online", true) == false &&
                !trial.freed_ms) {
              trial.freed_ms = ms_between(*trial.dropped, Clock::now());
            }
          },
      .on_end = [&trial] { trial.failed = !trial.freed_ms; },
  };
  trial.watcher = std::make_unique<StreamSocket>(loop, port, source, path, members[1].session, handlers);
}

void report(const char* how, const std::vector<Trial>& trials, bool reset, int wait_s) {
  Latencies freed;
  int broken = 0, total = 0;
  for (const auto& t : trials) {
    if (t.reset != reset) continue;
    ++total;
    // A measured time outranks a failure; a trial with neither ran out of time and counts as not
    // freed.
    if (t.freed_ms) {
      freed.ms.push_back(*t.freed_ms);
    } else if (t.failed) {
      ++broken;
    } else {
      ++freed.failures;
    }
  }
  std::printf("d stream client gone by %s: %zu of %d freed, after p50 %.0f ms, max %.0f ms; %d not within %d s%s\n",
              how, freed.ms.size(), total, freed.percentile(0.5), freed.percentile(1.0), freed.failures, wait_s,
              broken ? (", " + std::to_string(broken) + " streams failed to open").c_str() : "");
}

}  // namespace

void vanished_streams_phase(const Bench& bench) {
  const int per_kind = knob("TRANSPORT_BENCH_VANISH_TRIALS", 3);
  const int wait_s = knob("TRANSPORT_BENCH_VANISH_WAIT", 40);
  auto service = start_service(bench, "d");
  if (!service) return;
  // Declared before the trials so that it outlives their sockets, which call it when destroyed.
  Loop loop;
  std::vector<Trial> trials;
  // With 3 per kind there are 6 trials if enough rooms exist: rooms 0, 2 and 4 get a reset, rooms
  // 1, 3 and 5 a plain close.
  for (int i = 0; i < 2 * per_kind && i < static_cast<int>(bench.rooms.size()); ++i) {
    trials.push_back({.room = &bench.rooms[static_cast<std::size_t>(i)], .reset = i % 2 == 0});
  }
  // Started only once the vector is complete, since growing it would move trials the handlers
  // refer to. Trial 2 connects from sources 4 and 5.
  for (std::size_t i = 0; i < trials.size(); ++i)
    start_trial(loop, service->port(), trials[i], static_cast<int>(2 * i));
  // Ends early once every trial has a time or has failed.
  loop.run_until(Clock::now() + std::chrono::seconds(wait_s), [&] {
    for (const auto& t : trials) {
      if (!t.freed_ms && !t.failed) return false;
    }
    return true;
  });
  report("reset (SO_LINGER 0)", trials, true, wait_s);
  report("plain close (FIN)", trials, false, wait_s);
  stop_and_report(*service, "d", "the watching streams");
}

}  // namespace cv_bench
