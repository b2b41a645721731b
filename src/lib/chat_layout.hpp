#pragma once
// Where the chat window first appears: in the middle of a monitor's work area. Pure: the
// monitor and the window's size come in as data, so the rule is tested without a display.
#include <optional>

#include "src/platform/monitors.hpp"

namespace cv {

struct ChatPosition {
  int x = 0, y = 0;
  bool operator==(const ChatPosition&) const = default;
};

// Logical pixels: the top-left corner that centres a window of `width` x `height` physical
// pixels in the monitor's work area; a window larger than the work area keeps its top-left
// corner inside it. None without a monitor or with a degenerate work area.
std::optional<ChatPosition> chat_position(const std::optional<MonitorInfo>& monitor, int width, int height);

}  // namespace cv
