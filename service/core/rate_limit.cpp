/*
 * Keeps the recent event times of each key in a map, and the keys in a list ordered by their last
 * event. Each map entry holds its key's place in the list, so the two must change together. The
 * public methods take the mutex; the private ones expect it to be held.
 */
#include "service/core/rate_limit.hpp"

#include <algorithm>
#include <iterator>

namespace cv::service {

// An event leaves once it is exactly one window old: with a window of 60, one at 100 is gone at
// 160. Times are expected oldest first.
void RateLimit::forget_before(std::deque<std::int64_t>& times, std::int64_t now) const {
  while (!times.empty() && times.front() <= now - window_) times.pop_front();
}

void RateLimit::forget_idle(std::int64_t now) {
  // The oldest keys first: the walk stops at the first one with an event still in the window.
  while (!order_.empty()) {
    auto found = events_.find(order_.front());
    forget_before(found->second.times, now);
    // Above the key limit, even a key with events still in the window is dropped.
    if (!found->second.times.empty() && events_.size() <= max_keys_) return;
    events_.erase(found);
    order_.pop_front();
  }
}

std::int64_t RateLimit::wait_locked(const std::string& key, std::int64_t now) {
  auto found = events_.find(key);
  if (found == events_.end()) return 0;
  forget_before(found->second.times, now);
  if (static_cast<int>(found->second.times.size()) < limit_) return 0;
  // With a limit of 3, a window of 60 and events at 100, 110 and 120, a call at 130 gets 100 + 60
  // - 130 = 30.
  return found->second.times.front() + window_ - now;
}

void RateLimit::note_locked(const std::string& key, std::int64_t now) {
  auto found = events_.find(key);
  if (found == events_.end()) {
    order_.push_back(key);
    found = events_.emplace(key, Entry{{}, std::prev(order_.end())}).first;
  } else {
    // Splicing moves the node without copying it, so the stored iterator stays valid.
    order_.splice(order_.end(), order_, found->second.in_order);
  }
  forget_before(found->second.times, now);
  found->second.times.push_back(now);
  forget_idle(now);
}

std::int64_t RateLimit::wait(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  return wait_locked(key, now);
}

void RateLimit::note(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  note_locked(key, now);
}

std::int64_t RateLimit::take(const std::string& key, std::int64_t now) {
  std::lock_guard lock(mutex_);
  if (auto wait = wait_locked(key, now)) return wait;
  note_locked(key, now);
  return 0;
}

void RateLimit::give_back(const std::string& key, std::int64_t at) {
  std::lock_guard lock(mutex_);
  auto found = events_.find(key);
  if (found == events_.end()) return;
  auto& times = found->second.times;
  // Removes one match only, as several events may share a second. A key left without times stays
  // until forget_idle reaches it.
  if (auto event = std::find(times.begin(), times.end(), at); event != times.end()) times.erase(event);
}

std::size_t RateLimit::keys() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

}  // namespace cv::service
