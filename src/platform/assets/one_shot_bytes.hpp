#pragma once
// Raw-bytes answers wait here under an unguessable token until the page's bridge fetches
// them once from the embedded origin; a JSC typed array would be far too slow. A page that
// goes away before fetching its bytes would otherwise leave them here for good.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace cv {

inline constexpr std::string_view kBytesPathPrefix = "/__shell_bytes/";

class OneShotBytes {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // Far longer than a bridge takes to fetch its answer.
  static constexpr std::chrono::seconds kUnclaimedLifetime{30};

  explicit OneShotBytes(Clock clock = std::chrono::steady_clock::now) : clock_(std::move(clock)) {}

  // Returns the path under which the bytes are served once, until they expire.
  std::string put(std::vector<std::uint8_t> bytes);
  std::optional<std::vector<std::uint8_t>> take(std::string_view path);
  // Answers put and not yet taken nor expired.
  std::size_t waiting_count();

 private:
  struct Waiting {
    std::vector<std::uint8_t> bytes;
    std::chrono::steady_clock::time_point expires;
  };
  // Callers hold the mutex.
  void drop_expired(std::chrono::steady_clock::time_point now);

  Clock clock_;
  std::mutex mutex_;
  std::map<std::string, Waiting, std::less<>> waiting_;
};

}  // namespace cv
