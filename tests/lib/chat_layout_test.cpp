/*
 * Tests where the chat window is placed: a table of monitors and physical window sizes, each with
 * the logical position expected or none.
 */
#include "src/lib/chat_layout.hpp"

#include <gtest/gtest.h>

namespace cv {
namespace {

// Geometry and work areas are physical pixels, as the monitor reports them.
MonitorInfo monitor(Rect area, Rect work_area, double scale) {
  return {"", area, work_area, scale};
}

TEST(ChatPosition, CentresTheWindowInTheWorkAreaOfTheMonitorInLogicalPixels) {
  const struct {
    const char* what;
    std::optional<MonitorInfo> monitor;
    int width, height;  // physical
    // Centring happens in physical pixels from the work area's own origin, then the scale divides:
    // at scale 2, (3840 - 1320) / 2 = 1260 gives 630. A window too large would start at -100, so
    // it is held to the work area's corner, {0, 30}. Without a monitor, a work area or a scale
    // there is no position.
    std::optional<ChatPosition> position;
  } cases[] = {
      {"whole screen", monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 1), 660, 520, ChatPosition{630, 280}},
      {"panel at the top", monitor({0, 0, 1920, 1080}, {0, 40, 1920, 1040}, 1), 660, 520, ChatPosition{630, 300}},
      {"second monitor to the right", monitor({1920, 0, 2560, 1440}, {1920, 0, 2560, 1400}, 1), 660, 520,
       ChatPosition{2870, 440}},
      {"monitor to the left of the primary", monitor({-1280, 0, 1280, 1024}, {-1280, 0, 1280, 1024}, 1), 660, 520,
       ChatPosition{-970, 252}},
      {"double scale", monitor({0, 0, 3840, 2160}, {0, 0, 3840, 2160}, 2), 1320, 1040, ChatPosition{630, 280}},
      {"larger than the work area", monitor({0, 0, 800, 600}, {0, 30, 800, 570}, 1), 1000, 700, ChatPosition{0, 30}},
      {"no monitor", std::nullopt, 660, 520, std::nullopt},
      {"empty work area", monitor({0, 0, 1920, 1080}, {0, 0, 0, 0}, 1), 660, 520, std::nullopt},
      {"no scale", monitor({0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 0), 660, 520, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(chat_position(c.monitor, c.width, c.height), c.position) << c.what;
}

}  // namespace
}  // namespace cv
