// Room streams under load: 125 rooms of four members, each member holding the room's event
// stream, every member beating its heartbeat and every room changing once a second, while a
// side client measures an ordinary request. Prints frames lost, the delay from a change to its
// frame, the service's memory and threads, and the side request's latency.
// Usage: room_streams_bench        ROOM_BENCH_SECONDS=10 shortens the hold (default 60).
#include <httplib.h>
#include <sys/epoll.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "service/core/database.hpp"
#include "service/core/sessions.hpp"
#include "service/features.hpp"
#include "tests/service/child_service.hpp"
#include "tests/support/sse_reader.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int rooms_count = 125;
constexpr int seats = 4;
constexpr auto change_every = 1s;
// A third of the page's 45 s, to load the service more than real pages would.
constexpr auto heartbeat_every = 15s;
constexpr auto side_request_every = 50ms;
constexpr int change_threads = 8;
constexpr int streams_per_address = 100;

// atoi gives 0 for text that is not a number, so unset, unreadable, zero and negative settings all
// fall back to 60.
int hold_seconds() {
  const char* text = std::getenv("ROOM_BENCH_SECONDS");
  int seconds = text ? std::atoi(text) : 0;
  return seconds > 0 ? seconds : 60;
}

// Users with live sessions, written before the service starts: registering 500 users through
// the API would measure password hashing, not streams.
std::vector<std::string> seed_sessions(const std::string& db_path, int count) {
  auto db = cv::service::Database::open(db_path, cv::service::all_schemas());
  if (!db) throw std::runtime_error(db.error());
  cv::service::Clock clock;
  cv::service::Sessions sessions(*db, clock);
  std::vector<std::string> tokens;
  for (int i = 0; i < count; ++i) {
    std::string name = "bench" + std::to_string(i);
    auto added = db->with([&](cv::service::Connection& conn) {
      auto inserted = conn.exec(
          "INSERT INTO users (username, name, email, password_hash, email_verified) VALUES (?, ?, ?, 'unused', 1)",
          name, name, name + "@bench.local");
      return inserted ? cv::result<std::int64_t>(conn.last_insert_id()) : cv::fail(inserted.error());
    });
    if (!added) throw std::runtime_error(added.error());
    auto token = sessions.start(*added);
    if (!token) throw std::runtime_error(token.error());
    tokens.push_back(*token);
  }
  return tokens;
}

httplib::Client client_of(int port) {
  httplib::Client cli("127.0.0.1", port);
  cli.set_keep_alive(true);
  // A request's head and body go out in two writes; without this they wait on delayed ACKs.
  cli.set_tcp_nodelay(true);
  cli.set_read_timeout(30s);
  return cli;
}

httplib::Headers as(const std::string& token) {
  return {{"Cookie", "cv_session=" + token}};
}

struct Room {
  std::string code;
  std::vector<std::string> members;  // tokens; the host first
};

// Takes its own copy to sort and returns the value at index p * n, capped at the last one. With
// four values, p 0.5 gives index 2, and p 1.0 gives 4, capped to 3, the maximum.
double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

// Keys keep their colon, as in "VmRSS:", and sizes are in kB. Lines whose second field is not a
// number are left out; if the process is gone the map is empty, and a lookup with [] then yields
// 0.
std::map<std::string, long> proc_status(pid_t pid) {
  std::map<std::string, long> out;
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string key;
    long value = 0;
    if (fields >> key >> value) out[key] = value;
  }
  return out;
}

// Every stream on one epoll loop; each state frame's marker (the host's relic) says which
// change it shows.
class Listeners {
 public:
  // Call this for each stream before run() starts on its thread: streams_ has no lock.
  void add(int fd, const std::string& room) {
    streams_[fd] = {room, {}};
    epoll_event ev{EPOLLIN, {.fd = fd}};
    epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
  }

  void run(const std::atomic<bool>& stop) {
    epoll_event events[64];
    char bytes[65536];
    while (!stop) {
      int n = epoll_wait(epoll_, events, 64, 100);
      // One timestamp serves all events of this wake-up, taken before parsing so that parsing time
      // in this batch is not added to the delays.
      auto now = Clock::now();
      for (int i = 0; i < n; ++i) {
        int fd = events[i].data.fd;
        ssize_t got = recv(fd, bytes, sizeof bytes, 0);
        auto& stream = streams_[fd];
        if (got <= 0) {
          // Without this a closed connection would be reported at each wait and counted as ended
          // again and again.
          epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
          ++ended_;
          continue;
        }
        // A read may end in the middle of a frame, so each stream has its own parser to carry the
        // rest over to the next read.
        stream.parser.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
        for (; !stream.parser.frames.empty(); stream.parser.frames.pop_front()) {
          const auto& frame = stream.parser.frames.front();
          if (frame.event != "state") continue;
          json state = json::parse(frame.data);
          // Member 0 is the host, whose relic the changers in main() set; an empty relic shows no
          // change yet, so such a frame is not counted.
          std::string relic = state["members"][0]["relic"];
          if (relic.empty()) continue;
          std::lock_guard lock(mutex_);
          arrivals_[{stream.room, relic}].push_back(now);
        }
      }
    }
  }

  int ended() const { return ended_; }
  // Returns a copy under the lock, since run() may still be adding arrivals. No entry means that
  // the marker has not arrived, and gives an empty list.
  std::vector<Clock::time_point> arrivals(const std::string& room, const std::string& marker) {
    std::lock_guard lock(mutex_);
    auto found = arrivals_.find({room, marker});
    return found == arrivals_.end() ? std::vector<Clock::time_point>{} : found->second;
  }

 private:
  struct Stream {
    std::string room;
    cv_test::SseParser parser;
  };
  int epoll_ = epoll_create1(EPOLL_CLOEXEC);
  std::map<int, Stream> streams_;
  std::atomic<int> ended_ = 0;
  std::mutex mutex_;
  // Keyed by room and marker together, as rooms share marker texts: each room has its own "S1".
  // The list holds one time for each frame that showed the marker, so four streams give at least
  // four when nothing is lost.
  std::map<std::pair<std::string, std::string>, std::vector<Clock::time_point>> arrivals_;
};

struct Change {
  std::string room;
  std::string marker;
  // Taken just before the POST, so a frame's delay includes the request's way to the service.
  Clock::time_point sent;
};

}  // namespace

// Seeds the database, starts the service on it, fills the rooms and opens the streams; then
// changers, side client and sampling run together until the hold ends. The threads that gather
// results are joined before their results are read, and the figures of the live process are taken
// before it is stopped.
int main() {
  signal(SIGPIPE, SIG_IGN);
  const int seconds = hold_seconds();
  std::string dir = (std::filesystem::temp_directory_path() / "room-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return std::perror("mkdtemp"), 1;
  // Declared before the service, so destroyed after it: the directory is removed once the service
  // object is gone, on early returns too.
  struct Cleanup {
    std::string dir;
    ~Cleanup() { std::filesystem::remove_all(dir); }
  } cleanup{dir};
  std::string db_path = dir + "/bench.db";
  // 501 users: four for each of the 125 rooms, and a last one in no room for the side client.
  auto tokens = seed_sessions(db_path, rooms_count * seats + 1);
  cv::service::testing::ChildService service(
      {"--listen", "127.0.0.1:0", "--db", db_path, "--web", "/nonexistent"},
      std::getenv("ROOM_BENCH_LOG") ? std::getenv("ROOM_BENCH_LOG") : "/dev/null");
  int port = service.port();
  if (port == 0) {
    std::fprintf(stderr, "the service did not start\n");
    return 1;
  }

  std::vector<Room> rooms(rooms_count);
  {
    auto setup = client_of(port);
    for (int r = 0; r < rooms_count; ++r) {
      for (int s = 0; s < seats; ++s) rooms[r].members.push_back(tokens[r * seats + s]);
      auto created = setup.Post("/api/team/rooms", as(rooms[r].members[0]),
                                json{{"name", "车" + std::to_string(r)}, {"era", "古纪"}}.dump(), "application/json");
      if (!created || created->status != 200) return std::fprintf(stderr, "create failed\n"), 1;
      rooms[r].code = json::parse(created->body)["room"]["code"];
      for (int s = 1; s < seats; ++s) {
        auto joined = setup.Post("/api/team/rooms/join", as(rooms[r].members[s]), json{{"code", rooms[r].code}}.dump(),
                                 "application/json");
        if (!joined || joined->status != 200) return std::fprintf(stderr, "join failed\n"), 1;
      }
    }
  }

  Listeners listeners;
  int opened = 0;
  for (const auto& room : rooms) {
    for (const auto& token : room.members) {
      // Spread over loopback addresses, as many players would be: one address has a cap.
      std::string from = "127.0.1." + std::to_string(1 + opened++ / streams_per_address);
      int fd = cv_test::open_event_stream(port, "/api/team/rooms/" + room.code + "/events", token, from);
      if (fd < 0) return std::fprintf(stderr, "stream failed\n"), 1;
      listeners.add(fd, room.code);
    }
  }
  std::atomic<bool> stop_listening = false;
  std::thread reader([&] { listeners.run(stop_listening); });
  std::this_thread::sleep_for(2s);  // every stream open and its opening state read

  std::atomic<bool> holding = true;
  std::mutex changes_mutex;
  std::vector<Change> changes;
  std::atomic<int> failed_requests = 0;
  std::vector<std::thread> changers;
  const auto start = Clock::now();
  for (int t = 0; t < change_threads; ++t) {
    changers.emplace_back([&, t] {
      auto cli = client_of(port);
      // Slots start at the clock's epoch, so each member's first heartbeat is due at once, in the
      // first round. Each thread uses only its own rooms' slots.
      std::vector<Clock::time_point> next_beat(rooms_count * seats);
      for (int seq = 1; holding; ++seq) {
        // Rounds are set from the shared start, not from the end of the previous round, so
        // lateness does not add up; a thread that is behind catches up without sleeping.
        auto round_start = start + (seq - 1) * change_every;
        // Room r belongs to thread r % 8, so one room's changes are sent in order by one thread:
        // threads 0 to 4 have 16 rooms, the others 15.
        for (int r = t; r < rooms_count && holding; r += change_threads) {
          // Rooms spread over the second, as independent rooms would be.
          std::this_thread::sleep_until(round_start + r * (change_every / rooms_count));
          Change change{rooms[r].code, "古纪 S" + std::to_string(seq), Clock::now()};
          auto res = cli.Post("/api/team/rooms/" + rooms[r].code + "/slot", as(rooms[r].members[0]),
                              json{{"relic", change.marker}}.dump(), "application/json");
          // A failed change is not recorded, so no frames are expected for it; the room's
          // heartbeats also wait for the next round.
          if (!res || res->status != 200) {
            ++failed_requests;
            continue;
          }
          {
            std::lock_guard lock(changes_mutex);
            changes.push_back(std::move(change));
          }
          for (int s = 0; s < seats; ++s) {
            auto& due = next_beat[r * seats + s];
            if (Clock::now() < due) continue;
            due = Clock::now() + heartbeat_every;
            auto beat = cli.Post("/api/team/rooms/" + rooms[r].code + "/heartbeat?visible=1&ingame=0",
                                 as(rooms[r].members[s]), "", "application/json");
            if (!beat || beat->status != 200) ++failed_requests;
          }
        }
      }
    });
  }

  std::vector<double> side_ms;
  std::thread side([&] {
    auto cli = client_of(port);
    while (holding) {
      auto began = Clock::now();
      auto res = cli.Get("/api/team/lobby", as(tokens.back()));
      if (!res || res->status != 200) ++failed_requests;
      side_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
      std::this_thread::sleep_until(began + side_request_every);
    }
  });

  long peak_threads = 0, peak_rss_kb = 0;
  while (Clock::now() < start + std::chrono::seconds(seconds)) {
    std::this_thread::sleep_for(500ms);
    auto status = proc_status(service.pid());
    peak_threads = std::max(peak_threads, status["Threads:"]);
    peak_rss_kb = std::max(peak_rss_kb, status["VmRSS:"]);
  }
  // The changers and the side client leave their loops on this flag, so it must fall before the
  // joins; the reader goes on for the last frames.
  holding = false;
  for (auto& t : changers) t.join();
  side.join();
  std::this_thread::sleep_for(3s);  // frames of the last changes still on their way

  long lost = 0;
  std::vector<double> delays_ms;
  for (const auto& change : changes) {
    auto seen = listeners.arrivals(change.room, change.marker);
    // A change should reach all four streams: three arrivals add 1 to lost, four or more add 0, as
    // the max keeps extra frames from cancelling losses elsewhere.
    lost += std::max<long>(0, seats - static_cast<long>(seen.size()));
    for (auto at : seen) delays_ms.push_back(std::chrono::duration<double, std::milli>(at - change.sent).count());
  }
  // Read before the stop, as the process's /proc entry goes away with it.
  auto status = proc_status(service.pid());
  // Streams that end from here on are put down to the shutdown; the last line printed shows the
  // difference.
  int ended_while_held = listeners.ended();
  auto stop_began = Clock::now();
  auto exit_code = service.stop(SIGTERM);
  double stop_ms = std::chrono::duration<double, std::milli>(Clock::now() - stop_began).count();
  std::this_thread::sleep_for(200ms);  // the reader sees the last connections close
  stop_listening = true;
  reader.join();

  std::printf("room streams: %d rooms x %d streams held %d s\n", rooms_count, seats, seconds);
  std::printf(
      "  changes %zu, frames expected %zu, frames lost %ld, streams that ended while held %d, failed requests %d\n",
      changes.size(), changes.size() * seats, lost, ended_while_held, failed_requests.load());
  std::printf("  change -> frame delay: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", percentile(delays_ms, 0.5),
              percentile(delays_ms, 0.99), percentile(delays_ms, 1.0));
  std::printf("  service: RSS %ld MiB (peak %ld MiB, high-water %ld MiB), threads %ld (peak %ld)\n",
              status["VmRSS:"] / 1024, peak_rss_kb / 1024, status["VmHWM:"] / 1024, status["Threads:"], peak_threads);
  std::printf("  side request GET /api/team/lobby: %zu requests, p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
              side_ms.size(), percentile(side_ms, 0.5), percentile(side_ms, 0.99), percentile(side_ms, 1.0));
  std::printf("  stop with %d streams open: %.0f ms, exit %s, streams it ended %d\n", rooms_count * seats, stop_ms,
              exit_code ? std::to_string(*exit_code).c_str() : "none", listeners.ended() - ended_while_held);
  // Success means no frame lost and no stream ended early; failed requests are printed but do not
  // change the exit code.
  return lost == 0 && ended_while_held == 0 ? 0 : 1;
}
