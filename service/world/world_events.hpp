#pragma once
// The world events a subscription hears of: those falling due within a span of time (at the
// event's time less the lead, or at the daily time), and those going on at a moment.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/world/subscription.hpp"

namespace cv::service::world {

// Daily reminders are set in China Standard Time (UTC+8), the players' own clock.
constexpr std::int64_t daily_zone_offset_ms = 8 * 3'600'000;

struct Telling {
  std::string event;  // names the event, the same at every evaluation
  std::string title;
  std::string body;
  std::string link;
};

// The events of the subscription due in (from, to].
std::vector<Telling> due_between(const Subscription& sub, std::int64_t from, std::int64_t to);
// What the subscription matches right now, if anything.
std::optional<Telling> active_now(const Subscription& sub, std::int64_t now);

}  // namespace cv::service::world
