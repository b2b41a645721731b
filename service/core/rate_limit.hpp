#pragma once
// At most `limit` events per key within a sliding window, kept in memory: limits guard
// against bursts, and a restart forgetting them is harmless. The keys come from callers, so
// their number is bounded: past `max_keys` the key noted least recently is forgotten, and keys
// whose events have all left the window are dropped as new events arrive.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace cv::service {

class RateLimit {
 public:
  static constexpr std::size_t default_max_keys = 16384;

  RateLimit(int limit, std::int64_t window_seconds, std::size_t max_keys = default_max_keys)
      : limit_(limit), window_(window_seconds), max_keys_(max_keys) {}

  // Seconds until the key may act again at `now`; 0 when it may act now.
  std::int64_t wait(const std::string& key, std::int64_t now);
  // Counts one event of the key at `now`.
  void note(const std::string& key, std::int64_t now);
  // wait() and note() at once: when the key may act, counts the event and answers 0, so
  // parallel callers cannot all pass one free place.
  std::int64_t take(const std::string& key, std::int64_t now);
  // Takes back one event taken at `at`, for an attempt that turned out not to count.
  void give_back(const std::string& key, std::int64_t at);

  std::size_t keys() const;

 private:
  struct Entry {
    std::deque<std::int64_t> times;
    std::list<std::string>::iterator in_order;
  };

  std::int64_t wait_locked(const std::string& key, std::int64_t now);
  void note_locked(const std::string& key, std::int64_t now);
  void forget_before(std::deque<std::int64_t>& times, std::int64_t now) const;
  void forget_idle(std::int64_t now);

  const int limit_;
  const std::int64_t window_;
  const std::size_t max_keys_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> events_;
  // Keys by their last event, oldest first.
  std::list<std::string> order_;
};

}  // namespace cv::service
