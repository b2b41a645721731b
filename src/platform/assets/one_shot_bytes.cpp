#include "src/platform/assets/one_shot_bytes.hpp"

#include <sodium.h>

namespace cv {

std::string OneShotBytes::put(std::vector<std::uint8_t> bytes) {
  unsigned char token[16];
  randombytes_buf(token, sizeof token);
  char hex[sizeof token * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, token, sizeof token);
  std::string path = std::string(kBytesPathPrefix) + hex;
  std::lock_guard lock(mutex_);
  waiting_.emplace(path, std::move(bytes));
  return path;
}

std::optional<std::vector<std::uint8_t>> OneShotBytes::take(std::string_view path) {
  std::lock_guard lock(mutex_);
  const auto it = waiting_.find(path);
  if (it == waiting_.end()) return std::nullopt;
  auto bytes = std::move(it->second);
  waiting_.erase(it);
  return bytes;
}

}  // namespace cv
