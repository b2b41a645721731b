#pragma once
// Wall-clock time as stored in the database: whole seconds since the Unix epoch, or
// milliseconds where pages compare times to the second; pages read ISO 8601 in UTC.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cv::service {

inline std::int64_t unix_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

inline std::int64_t unix_millis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// "2026-12-17T12:34:56.789Z"
std::string iso_utc_millis(std::int64_t unix_ms);
// Reads that form back (the fraction and the "Z" may be absent); nothing for other text.
std::optional<std::int64_t> parse_iso_utc_millis(std::string_view text);

}  // namespace cv::service
