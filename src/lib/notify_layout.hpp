#pragma once
// Where the notification pop-up goes and how big it is for the cards its page shows. Pure:
// the monitor comes in as data, so the rule is tested without a display.
#include <cstdint>
#include <optional>

#include "src/platform/monitors.hpp"

namespace cv {

inline constexpr int kNotifWidth = 348;

struct NotifPlacement {
  int width = kNotifWidth;
  int height = 0;
  struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
  };
  // None: the window stays where it is (no monitor, or a degenerate work area).
  std::optional<Point> position;
  bool operator==(const NotifPlacement&) const = default;
};

// Logical pixels: room for that many cards, four at most.
int notif_height(std::int32_t cards);

// Logical pixels. None when the window is to be hidden (fewer than one card); otherwise room
// for up to four cards, in the bottom-right corner of the primary monitor's work area.
std::optional<NotifPlacement> notif_placement(std::int32_t count, const std::optional<MonitorInfo>& primary);

}  // namespace cv
