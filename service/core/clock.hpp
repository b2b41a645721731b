#pragma once
// The one clock: every rule that involves time reads it, stored times are Unix milliseconds,
// and pages read ISO 8601 in UTC with milliseconds. Tests move it forward instead of waiting.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cv::service {

class Clock {
 public:
  // Unix milliseconds.
  std::int64_t now_ms() const {
    auto real =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    return real.count() + ahead_ms_.load();
  }
  // Whole Unix seconds, for the limits that count in seconds.
  std::int64_t now_seconds() const { return now_ms() / 1000; }

  // Moves every later reading forward; for tests of the time rules.
  void advance(std::chrono::milliseconds by) { ahead_ms_ += by.count(); }

 private:
  std::atomic<std::int64_t> ahead_ms_ = 0;
};

// "2026-12-17T12:34:56.789Z"
std::string iso_utc_millis(std::int64_t unix_ms);
// Reads that form back (the fraction and the "Z" may be absent); nothing for other text.
std::optional<std::int64_t> parse_iso_utc_millis(std::string_view text);
// A time a person chose in their own zone, which must say the zone: "Z" or an offset such as
// "+08:00" after the seconds (the seconds and the fraction may be absent). Nothing for
// zone-less text, whose instant depends on where it was typed.
std::optional<std::int64_t> parse_iso_zoned_millis(std::string_view text);

}  // namespace cv::service
