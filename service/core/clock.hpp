#pragma once
// Wall-clock time as stored in the database: whole seconds since the Unix epoch.
#include <chrono>
#include <cstdint>

namespace cv::service {

inline std::int64_t unix_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace cv::service
