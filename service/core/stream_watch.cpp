#include "service/core/stream_watch.hpp"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <chrono>

namespace cv::service {
namespace {

// How often quiet streams are looked for: a keep-alive is at most this late.
constexpr int sweep_every_ms = 1000;
// The key of the stop event in the epoll set; stream keys start at 1.
constexpr std::uint64_t stop_key = 0;

}  // namespace

StreamWatch::StreamWatch() : epoll_(epoll_create1(EPOLL_CLOEXEC)), stop_event_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  epoll_event stop{};
  stop.events = EPOLLIN;
  stop.data.u64 = stop_key;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, stop_event_, &stop);
  thread_ = std::thread([this] { run(); });
}

StreamWatch::~StreamWatch() {
  stop();
  ::close(stop_event_);
  ::close(epoll_);
}

std::uint64_t StreamWatch::watch(const std::shared_ptr<ServedStream>& stream, int socket) {
  std::lock_guard lock(mutex_);
  std::uint64_t key = next_key_++;
  watched_.emplace(key, Watched{stream, socket});
  epoll_event event{};
  // Only the hang-up: whatever else the client sends is left for the library to read.
  event.events = EPOLLRDHUP;
  event.data.u64 = key;
  epoll_ctl(epoll_, EPOLL_CTL_ADD, socket, &event);
  return key;
}

// Under the lock, with the socket still open: the library closes it only after this returns,
// so the socket number cannot have passed to another connection yet.
void StreamWatch::forget(std::uint64_t key) {
  std::lock_guard lock(mutex_);
  auto found = watched_.find(key);
  if (found == watched_.end()) return;
  epoll_ctl(epoll_, EPOLL_CTL_DEL, found->second.socket, nullptr);
  watched_.erase(found);
}

void StreamWatch::hung_up(std::uint64_t key) {
  std::shared_ptr<ServedStream> stream;
  {
    std::lock_guard lock(mutex_);
    auto found = watched_.find(key);
    if (found == watched_.end()) return;
    // Once is enough, and the event would repeat until the stream is gone.
    epoll_ctl(epoll_, EPOLL_CTL_DEL, found->second.socket, nullptr);
    stream = found->second.stream.lock();
  }
  if (stream) stream->hang_up();
}

std::vector<std::shared_ptr<ServedStream>> StreamWatch::streams() const {
  std::vector<std::shared_ptr<ServedStream>> out;
  std::lock_guard lock(mutex_);
  out.reserve(watched_.size());
  for (const auto& [key, watched] : watched_) {
    if (auto stream = watched.stream.lock()) out.push_back(std::move(stream));
  }
  return out;
}

void StreamWatch::wake_quiet() {
  for (const auto& stream : streams()) {
    if (stream->quiet_for(stream_keep_alive_every)) stream->wake();
  }
}

void StreamWatch::wake_all() {
  for (const auto& stream : streams()) stream->wake();
}

void StreamWatch::stop() {
  if (!thread_.joinable()) return;
  std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(stop_event_, &one, sizeof one);
  thread_.join();
}

void StreamWatch::run() {
  std::array<epoll_event, 256> events;
  auto next_sweep = std::chrono::steady_clock::now() + std::chrono::milliseconds(sweep_every_ms);
  for (;;) {
    int ready = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), sweep_every_ms);
    for (int i = 0; i < ready; ++i) {
      if (events[i].data.u64 == stop_key) return;
      hung_up(events[i].data.u64);
    }
    if (std::chrono::steady_clock::now() >= next_sweep) {
      wake_quiet();
      next_sweep = std::chrono::steady_clock::now() + std::chrono::milliseconds(sweep_every_ms);
    }
  }
}

}  // namespace cv::service
