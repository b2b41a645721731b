#pragma once
// Displays as the pages and the shell's own windows see them: geometry, work area (the part
// panels leave free) and scale, in physical pixels. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

typedef struct _GdkMonitor GdkMonitor;

namespace cv {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct MonitorInfo {
  std::string name;
  Rect area;
  Rect work_area;
  double scale = 1;
};

class Window;

std::optional<MonitorInfo> monitor_of_window(const Window& window);
std::optional<MonitorInfo> primary_monitor();
std::optional<MonitorInfo> monitor_at(int x, int y);
std::vector<MonitorInfo> all_monitors();
// The pointer's position on the screen.
std::optional<std::pair<int, int>> cursor_position();

nlohmann::json to_json(const MonitorInfo& monitor);

}  // namespace cv
