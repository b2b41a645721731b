#pragma once
// One thread's event loop over epoll, with timers: the benchmark holds ten thousand sockets
// without a thread for each, as the service should.
#include <sys/epoll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

namespace cv_bench {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class Loop {
 public:
  using Handler = std::function<void(std::uint32_t events)>;

  Loop();
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // Adds the socket, or changes what it is watched for and who handles it.
  void watch(int fd, std::uint32_t events, Handler handler);
  void rewatch(int fd, std::uint32_t events);
  // Stops watching; the caller closes the socket.
  void forget(int fd);

  void at(Clock::time_point when, std::function<void()> work);
  void after(Clock::duration wait, std::function<void()> work) { at(Clock::now() + wait, std::move(work)); }

  // Runs until `done` answers true (true) or the deadline passes (false).
  bool run_until(Clock::time_point deadline, const std::function<bool()>& done);

 private:
  void run_due_timers();

  int epoll_;
  std::unordered_map<int, Handler> handlers_;
  std::multimap<Clock::time_point, std::function<void()>> timers_;
};

}  // namespace cv_bench
