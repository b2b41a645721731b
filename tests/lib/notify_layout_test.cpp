/*
 * Checks how large the notification window is and where it sits, for a number of cards and a
 * monitor. The first test keeps one monitor and varies the count, with an empty result meaning
 * hidden. The second varies the monitor and expects a corner in logical pixels, or a placement
 * without a position when the monitor gives nothing usable.
 */
#include "src/lib/notify_layout.hpp"

#include <gtest/gtest.h>

namespace cv {
namespace {

using Point = NotifPlacement::Point;

// Work areas are physical pixels, as the monitor reports them.
MonitorInfo monitor(Rect work_area, double scale) {
  // The full monitor size is the same in each case, so a position computed from it instead of the
  // work area would miss the expected values.
  return {"", {0, 0, 3840, 2160}, work_area, scale};
}

// One card is 108 high and each further one adds 96, up to 108 + 3 * 96 = 396. INT32_MAX times 96
// does not fit an int, so the cap must hold before such a product is formed.
TEST(NotifPlacement, HiddenBelowOneCardAndRoomForFourAtMost) {
  const auto full_hd = monitor({0, 0, 1920, 1080}, 1);
  const struct {
    std::int32_t count;
    std::optional<int> height;  // none: hidden
  } cases[] = {{-3, std::nullopt}, {0, std::nullopt},         {1, 108},        {2, 204}, {3, 300}, {4, 396},
               {7, 396},           {INT32_MIN, std::nullopt}, {INT32_MAX, 396}};
  for (const auto& c : cases) {
    const auto placement = notif_placement(c.count, full_hd);
    ASSERT_EQ(placement.has_value(), c.height.has_value()) << c.count;
    // A hidden window has no size or position to compare, and the lines below dereference the
    // result.
    if (!placement) continue;
    EXPECT_EQ(placement->width, 348) << c.count;
    EXPECT_EQ(placement->height, *c.height) << c.count;
    // The bottom edge stays put whatever the count: 12 above the work area's bottom.
    EXPECT_EQ(placement->position, (Point{1920 - 348 - 14, 1080 - *c.height - 12})) << c.count;
  }
}

// Work area and offset are divided by the scale before the margins come off. For "scale 2,
// offset", x is 200/2 + 3640/2 - 348 - 14 = 1558 and y is 100/2 + 2060/2 - 396 - 12 = 672.
TEST(NotifPlacement, BottomRightOfTheWorkAreaInLogicalPixels) {
  const struct {
    const char* what;
    std::optional<MonitorInfo> primary;
    std::int32_t count;
    std::optional<Point> position;
  } cases[] = {
      {"panel at the bottom", monitor({0, 0, 1920, 1040}, 1), 1, Point{1558, 1040 - 108 - 12}},
      {"panel on the right", monitor({0, 0, 1860, 1080}, 1), 2, Point{1860 - 362, 1080 - 204 - 12}},
      {"panels on the left and top", monitor({64, 32, 1856, 1048}, 1), 1, Point{64 + 1856 - 362, 32 + 1048 - 120}},
      {"scale 2", monitor({0, 0, 3840, 2080}, 2), 1, Point{1920 - 362, 1040 - 120}},
      {"scale 2, offset", monitor({200, 100, 3640, 2060}, 2), 4, Point{100 + 1820 - 362, 50 + 1030 - 396 - 12}},
      {"no monitor", std::nullopt, 1, std::nullopt},
      {"empty work area", monitor({0, 0, 0, 0}, 1), 1, std::nullopt},
      {"work area without height", monitor({0, 0, 1920, 0}, 1), 3, std::nullopt},
      {"no scale", monitor({0, 0, 1920, 1080}, 0), 1, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto placement = notif_placement(c.count, c.primary);
    // A missing or empty monitor takes away only the position: the window still has its size and
    // counts as shown.
    ASSERT_TRUE(placement) << c.what;
    EXPECT_EQ(placement->height, notif_height(c.count)) << c.what;
    EXPECT_EQ(placement->position, c.position) << c.what;
  }
}

}  // namespace
}  // namespace cv
