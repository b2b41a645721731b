#pragma once
// At most `limit` events per key within a sliding window, kept in memory: limits guard
// against bursts, and a restart forgetting them is harmless.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace cv::service {

class RateLimit {
 public:
  RateLimit(int limit, std::int64_t window_seconds) : limit_(limit), window_(window_seconds) {}

  // Seconds until the key may act again at `now`; 0 when it may act now.
  std::int64_t wait(const std::string& key, std::int64_t now);
  // Counts one event of the key at `now`.
  void note(const std::string& key, std::int64_t now);

 private:
  void forget_before(std::deque<std::int64_t>& times, std::int64_t now) const;
  void sweep(std::int64_t now);

  const int limit_;
  const std::int64_t window_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<std::int64_t>> events_;
};

}  // namespace cv::service
