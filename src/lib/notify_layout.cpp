#include "src/lib/notify_layout.hpp"

#include <algorithm>
#include <cmath>

namespace cv {
namespace {

// The page's geometry: cards of 88 px, 8 px apart, 10 px of padding above and below.
constexpr int kMaxCards = 4;
constexpr int kCardHeight = 88;
constexpr int kCardGap = 8;
constexpr int kPagePadding = 20;
// Distance from the work area's right and bottom edges.
constexpr int kRightMargin = 14;
constexpr int kBottomMargin = 12;

}  // namespace

int notif_height(std::int32_t cards) {
  const int shown = std::clamp<std::int32_t>(cards, 1, kMaxCards);
  return kCardHeight * shown + kCardGap * (shown - 1) + kPagePadding;
}

std::optional<NotifPlacement> notif_placement(std::int32_t count, const std::optional<MonitorInfo>& primary) {
  if (count < 1) return std::nullopt;
  NotifPlacement placement{.height = notif_height(count)};
  if (!primary || primary->scale <= 0) return placement;
  // The work area arrives in physical pixels; window placement is logical.
  const Rect& area = primary->work_area;
  const double s = primary->scale;
  const double width = area.width / s, height = area.height / s;
  if (width <= 0 || height <= 0) return placement;
  placement.position =
      NotifPlacement::Point{static_cast<int>(std::lround(area.x / s + width - kNotifWidth - kRightMargin)),
                            static_cast<int>(std::lround(area.y / s + height - placement.height - kBottomMargin))};
  return placement;
}

}  // namespace cv
