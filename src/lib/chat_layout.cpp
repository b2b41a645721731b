#include "src/lib/chat_layout.hpp"

#include <algorithm>
#include <cmath>

namespace cv {

std::optional<ChatPosition> chat_position(const std::optional<MonitorInfo>& monitor, int width, int height) {
  if (!monitor || monitor->scale <= 0) return std::nullopt;
  const Rect& area = monitor->work_area;
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  // Centred in physical pixels, where the work area and the size are given; placed in logical ones.
  const auto centre = [&](int start, int span, int size) {
    return std::lround((start + std::max(0, span - size) / 2.0) / monitor->scale);
  };
  return ChatPosition{static_cast<int>(centre(area.x, area.width, width)),
                      static_cast<int>(centre(area.y, area.height, height))};
}

}  // namespace cv
