#include "service/core/rate_limit.hpp"

#include <iterator>

namespace cv::service {
namespace {

// Past this many keys, keys with no event left in the window are dropped.
constexpr std::size_t sweep_above_keys = 4096;

}  // namespace

void RateLimit::forget_before(std::deque<std::int64_t>& times, std::int64_t now) const {
  while (!times.empty() && times.front() <= now - window_) times.pop_front();
}

void RateLimit::sweep(std::int64_t now) {
  for (auto it = events_.begin(); it != events_.end();) {
    forget_before(it->second, now);
    it = it->second.empty() ? events_.erase(it) : std::next(it);
  }
}

std::int64_t RateLimit::wait(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  auto found = events_.find(key);
  if (found == events_.end()) return 0;
  forget_before(found->second, now);
  if (static_cast<int>(found->second.size()) < limit_) return 0;
  return found->second.front() + window_ - now;
}

void RateLimit::note(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  if (events_.size() > sweep_above_keys) sweep(now);
  auto& times = events_[key];
  forget_before(times, now);
  times.push_back(now);
}

}  // namespace cv::service
