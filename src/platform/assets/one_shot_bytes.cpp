/*
 * Stores byte answers under random paths and gives each out at most once. put, take and
 * waiting_count clear expired entries first, so no timer is involved and an unclaimed answer can
 * stay in memory until the next call.
 */
#include "src/platform/assets/one_shot_bytes.hpp"

#include <sodium.h>

namespace cv {

std::string OneShotBytes::put(std::vector<std::uint8_t> bytes) {
  unsigned char token[16];
  randombytes_buf(token, sizeof token);
  // Two digits per byte and the closing NUL: 16 * 2 + 1 = 33.
  char hex[sizeof token * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, token, sizeof token);
  std::string path = std::string(kBytesPathPrefix) + hex;
  const auto now = clock_();
  std::lock_guard lock(mutex_);
  drop_expired(now);
  waiting_.emplace(path, Waiting{std::move(bytes), now + kUnclaimedLifetime});
  return path;
}

std::optional<std::vector<std::uint8_t>> OneShotBytes::take(std::string_view path) {
  const auto now = clock_();
  std::lock_guard lock(mutex_);
  drop_expired(now);
  const auto it = waiting_.find(path);
  if (it == waiting_.end()) return std::nullopt;
  auto bytes = std::move(it->second.bytes);
  waiting_.erase(it);
  return bytes;
}

std::size_t OneShotBytes::waiting_count() {
  const auto now = clock_();
  std::lock_guard lock(mutex_);
  drop_expired(now);
  return waiting_.size();
}

void OneShotBytes::drop_expired(std::chrono::steady_clock::time_point now) {
  // An entry put at second 0 is already expired at exactly second 30.
  std::erase_if(waiting_, [now](const auto& entry) { return entry.second.expires <= now; });
}

}  // namespace cv
