/*
 * Dispatches socket events and timers on the calling thread, with no locking of its own. Each turn
 * of run_until checks the condition, sleeps in epoll until the nearest timer or the deadline,
 * hands events to their handlers and then runs the timers that are due. Handlers and timers may
 * add or remove others while they run, so both are taken out of their containers before being
 * called.
 */
#include "bench/transport/loop.hpp"

#include <unistd.h>

#include <algorithm>

namespace cv_bench {

Loop::Loop() : epoll_(epoll_create1(EPOLL_CLOEXEC)) {}

Loop::~Loop() {
  close(epoll_);
}

void Loop::watch(int fd, std::uint32_t events, Handler handler) {
  epoll_event ev{events, {.fd = fd}};
  bool known = handlers_.contains(fd);
  handlers_[fd] = std::move(handler);
  epoll_ctl(epoll_, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &ev);
}

void Loop::rewatch(int fd, std::uint32_t events) {
  epoll_event ev{events, {.fd = fd}};
  epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &ev);
}

void Loop::forget(int fd) {
  // Must come before the socket is closed, since the system may give the same number to a new one.
  // Forgetting an unwatched socket does nothing.
  if (handlers_.erase(fd)) epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
}

void Loop::at(Clock::time_point when, std::function<void()> work) {
  timers_.emplace(when, std::move(work));
}

void Loop::run_due_timers() {
  auto now = Clock::now();
  while (!timers_.empty() && timers_.begin()->first <= now) {
    // Moved out and erased first because the work may add timers, often itself again. The time was
    // read once, so a timer re-armed for later waits for another turn.
    auto work = std::move(timers_.begin()->second);
    timers_.erase(timers_.begin());
    work();
  }
}

bool Loop::run_until(Clock::time_point deadline, const std::function<bool()>& done) {
  epoll_event events[256];
  while (!done()) {
    auto now = Clock::now();
    if (now >= deadline) return false;
    auto next = std::min(deadline, timers_.empty() ? deadline : timers_.begin()->first);
    auto wait_ms = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
    // Rounding up avoids spinning at a zero wait when a timer is under a millisecond away. The 100
    // ms cap has the condition checked again even when no event arrives, as when another thread
    // changes what it reads.
    int n = epoll_wait(epoll_, events, 256, static_cast<int>(std::clamp<long>(wait_ms, 0, 100)));
    for (int i = 0; i < n; ++i) {
      auto found = handlers_.find(events[i].data.fd);
      // An earlier handler in this batch may have forgotten this socket.
      if (found == handlers_.end()) continue;
      // A handler may forget its own socket (or another's) while it runs.
      Handler handler = found->second;
      handler(events[i].events);
    }
    run_due_timers();
  }
  return true;
}

}  // namespace cv_bench
