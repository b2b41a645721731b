#include "src/lib/snip.hpp"

#include <algorithm>
#include <thread>

#include "config/window_labels.hpp"
#include "src/lib/snip_state.hpp"
#include "src/platform/main_thread.hpp"
#include "src/platform/system/png_encoder.hpp"
#include "src/platform/system/screen_capture.hpp"

namespace cv {
namespace {

using namespace std::chrono_literals;

// Long enough for the window manager to take the calling window off the screen.
constexpr auto kHideSettleTime = 350ms;
constexpr auto kChoiceLimit = 90s;

struct SnipCapture {
  SnipBytes png;
  RgbaImage image;
  int x = 0, y = 0;  // the primary monitor's corner, physical pixels
  double scale = 1;
};

SnipState& snip_state() {
  static SnipState state;
  return state;
}

result<SnipCapture> capture_screen(ScreenCapture& screen) {
  std::this_thread::sleep_for(kHideSettleTime);
  auto monitors = screen.monitors();
  if (!monitors) return fail(monitors.error());
  if (monitors->empty()) return fail("找不到显示器");
  auto chosen = std::ranges::find_if(*monitors, &CaptureMonitor::primary);
  if (chosen == monitors->end()) chosen = monitors->begin();
  auto image = screen.capture(chosen->area);
  if (!image) return fail(image.error());
  auto png = encode_png(*image);
  if (!png) return fail(png.error());
  auto primary = call_on_main<std::optional<MonitorInfo>>([] { return primary_monitor(); });
  if (!primary) return fail(primary.error());
  if (!*primary) return fail("找不到主显示器");
  const auto& monitor = **primary;
  return SnipCapture{std::move(*png), std::move(*image), monitor.area.x, monitor.area.y, monitor.scale};
}

// The caller is hidden by now: whatever goes wrong must come back as text so that it is
// shown again.
result<SnipCapture> snip_capture() {
  try {
    return capture_screen(*display_capture());
  } catch (const std::exception& error) {
    return fail(error.what());
  }
}

// The overlay covers the primary monitor exactly, in logical pixels.
WindowTemplate overlay_layout(const SnipCapture& capture) {
  WindowTemplate layout;
  layout.label = window_labels::snip;
  layout.url = "index.html";
  layout.title = "";
  layout.x = capture.x / capture.scale;
  layout.y = capture.y / capture.scale;
  layout.width = capture.image.width / capture.scale;
  layout.height = capture.image.height / capture.scale;
  layout.decorations = false;
  layout.resizable = false;
  layout.always_on_top = true;
  layout.skip_taskbar = true;
  return layout;
}

void destroy_overlay(Shell& shell) {
  if (Window* overlay = shell.window(window_labels::snip)) overlay->destroy();
}

// Main thread. The overlay of an older snip that is still closing makes way for this one.
status open_overlay(Shell& shell, std::uint64_t id, WindowTemplate layout) {
  if (!snip_state().is_pending(id)) return fail("a newer snip took the place of this one");
  destroy_overlay(shell);
  auto built = shell.build_window({std::move(layout), std::nullopt, nullptr});
  if (!built) return fail(built.error());
  snip_state().overlay_shown(id);
  (*built)->focus();
  return ok();
}

// Bounded and without an answer: failures of show and focus are ignored.
void restore_caller(Shell& shell, const std::string& label) {
  (void)call_on_main<unit>([&shell, label]() -> status {
    if (Window* caller = shell.window(label)) {
      caller->show();
      caller->focus();
    }
    return ok();
  });
}

}  // namespace

void snip_region(Shell& shell, const Invocation& call) {
  const std::string caller = call.source().window_label;
  auto hidden = call_on_main<unit>([&shell, caller]() -> status {
    Window* window = shell.window(caller);
    if (!window) return fail("the window " + caller + " is gone");
    window->hide();
    return ok();
  });
  if (!hidden) return call.reject(hidden.error());

  auto capture = snip_capture();
  if (!capture) {
    restore_caller(shell, caller);
    return call.reject(capture.error());
  }

  const auto layout = overlay_layout(*capture);
  auto ticket = snip_state().begin(std::move(capture->image), std::move(capture->png));
  auto opened = call_on_main<unit>([&shell, id = ticket.id, layout] { return open_overlay(shell, id, layout); });
  if (!opened) {
    snip_state().abandon(ticket.id);
    restore_caller(shell, caller);
    return call.reject(opened.error());
  }

  auto bytes = await_snip(ticket.answer, kChoiceLimit);
  (void)call_on_main<unit>([&shell, id = ticket.id]() -> status {
    // A newer snip may have replaced this one: its overlay stays.
    if (snip_state().overlay_shows(id)) destroy_overlay(shell);
    return ok();
  });
  restore_caller(shell, caller);
  call.resolve_bytes(std::move(bytes));
}

std::vector<std::uint8_t> snip_take_image() {
  return snip_state().take_image();
}

status snip_submit(Shell& shell, const SnipRect& rect) {
  if (auto sent = snip_state().submit(rect); !sent) return sent;
  destroy_overlay(shell);
  return ok();
}

status snip_cancel(Shell& shell) {
  snip_state().cancel();
  destroy_overlay(shell);
  return ok();
}

void cancel_pending_snip() {
  snip_state().overlay_closed();
}

}  // namespace cv
