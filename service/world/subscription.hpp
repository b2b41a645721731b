#pragma once
// A user's subscription to world events, as stored and as the pages list it.
#include <cstdint>
#include <optional>
#include <string>

namespace cv::service::world {

struct Subscription {
  std::string kind;
  std::string target;  // empty for kinds without one
  bool enabled = true;
  std::optional<std::int64_t> lead_min;       // minutes before the event; none for the default
  std::optional<std::int64_t> notify_at_min;  // minute of the day of a daily reminder
};

}  // namespace cv::service::world
