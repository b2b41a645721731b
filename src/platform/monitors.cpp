/*
 * Asks GDK for monitors and the pointer, and turns each monitor into a MonitorInfo that to_json
 * shapes for the pages. The lookups differ only in how they pick a GdkMonitor; describe does the
 * rest, including the case of no monitor at all. Nothing is cached, so each call sees the current
 * layout.
 */
#include "src/platform/monitors.hpp"

#include <gtk/gtk.h>

#include "src/platform/window.hpp"

namespace cv {
namespace {

// GDK reports monitor rectangles in scaled units: 1920 x 1080 at scale 2 becomes 3840 x 2160, and
// the position is multiplied likewise.
Rect physical(const GdkRectangle& r, int scale) {
  return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

// Null is accepted here so that callers can pass on GDK's answer unchecked; a display without
// monitors ends up as none.
std::optional<MonitorInfo> describe(GdkMonitor* monitor) {
  if (!monitor) return std::nullopt;
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle area, work;
  gdk_monitor_get_geometry(monitor, &area);
  gdk_monitor_get_workarea(monitor, &work);
  const char* model = gdk_monitor_get_model(monitor);
  // GDK may know no model name, and building a string from null is not allowed.
  return MonitorInfo{model ? model : "", physical(area, scale), physical(work, scale), static_cast<double>(scale)};
}

GdkDisplay* display() {
  return gdk_display_get_default();
}

}  // namespace

std::optional<MonitorInfo> monitor_of_window(const Window& window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window.gtk_window()));
  // A widget has no GdkWindow until it is realized, so a window not yet realized is given the
  // primary monitor.
  return gdk ? describe(gdk_display_get_monitor_at_window(display(), gdk)) : primary_monitor();
}

std::optional<MonitorInfo> primary_monitor() {
  GdkMonitor* primary = gdk_display_get_primary_monitor(display());
  // Without a window manager X may name no primary monitor: the first one stands in.
  return describe(primary ? primary : gdk_display_get_monitor(display(), 0));
}

std::optional<MonitorInfo> monitor_at(int x, int y) {
  // For a point outside every monitor, GDK picks one close to it.
  return describe(gdk_display_get_monitor_at_point(display(), x, y));
}

std::vector<MonitorInfo> all_monitors() {
  std::vector<MonitorInfo> monitors;
  for (int i = 0; i < gdk_display_get_n_monitors(display()); ++i) {
    if (auto info = describe(gdk_display_get_monitor(display(), i))) monitors.push_back(*info);
  }
  return monitors;
}

std::optional<std::pair<int, int>> cursor_position() {
  GdkSeat* seat = gdk_display_get_default_seat(display());
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return std::nullopt;
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  return std::pair{x, y};
}

nlohmann::json to_json(const MonitorInfo& m) {
  const auto rect = [](const Rect& r) {
    return nlohmann::json{{"position", {{"x", r.x}, {"y", r.y}}}, {"size", {{"width", r.width}, {"height", r.height}}}};
  };
  auto area = rect(m.area);
  // The monitor's own position and size sit at the top level, while the work area keeps them
  // nested under its key.
  return {{"name", m.name},
          {"position", area["position"]},
          {"size", area["size"]},
          {"workArea", rect(m.work_area)},
          {"scaleFactor", m.scale}};
}

}  // namespace cv
