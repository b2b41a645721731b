#pragma once
// A stored time as the pages read it: ISO 8601 in UTC, or null when there is none.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "service/core/clock.hpp"

namespace cv::service {

inline nlohmann::json iso_time_or_null(const std::optional<std::int64_t>& unix_ms) {
  return unix_ms ? nlohmann::json(iso_utc_millis(*unix_ms)) : nlohmann::json(nullptr);
}

}  // namespace cv::service
