/*
 * Puts an icon with a menu in the system tray and turns clicks on its items into actions on the
 * main window. create_tray builds the icon and stores it in TRAY_STATE; the setters, tray_menu and
 * drop_tray reach it there under the mutex. Clicks come back through on_tray_click, which shows
 * the main window and may run a script in its page, or starts the delayed quit.
 */
#include "src/lib/tray.hpp"

#include <memory>
#include <mutex>
#include <optional>

#include "config/shell_events.hpp"
#include "config/window_labels.hpp"
#include "src/lib/main_window.hpp"
#include "src/lib/quit_timer.hpp"
#include "src/lib/tray_menu_model.hpp"
#include "src/platform/tray/tray_icon.hpp"

namespace cv {
namespace {

constexpr const char* kTrayId = "main-tray";

struct TrayState {
  std::string room;
  std::uint32_t badge = 0;
  // Holds the room and notify items; the shell drops it when its event loop ends.
  std::unique_ptr<TrayIcon> icon;
};

// Empty until the menu is built.
struct TraySlot {
  std::mutex mutex;
  std::optional<TrayState> state;
};
TraySlot TRAY_STATE;

// Hands out a copy, so the caller can use the code after the lock is released. No tray and no room
// both come back as an empty string.
std::string stored_room() {
  std::lock_guard lock(TRAY_STATE.mutex);
  return TRAY_STATE.state ? TRAY_STATE.state->room : std::string();
}

void run_in_main_page(Shell& shell, std::string_view script) {
  if (Window* main = shell.window(window_labels::main)) main->run_script(std::string(script));
}

void on_tray_click(Shell& shell, std::string_view id) {
  if (id == tray_item::quit) {
    // The page is told first, when there is a main window; the delayed quit starts either way.
    if (shell.window(window_labels::main)) shell.emit(shell_events::before_quit, nullptr);
    return quit_after_delay(shell);
  }
  if (id == tray_item::room) {
    // Copied first: the lock is never held while windows are touched.
    const std::string room = stored_room();
    show_main_window(shell);
    if (!room.empty()) run_in_main_page(shell, tray_room_script(room));
  } else if (id == tray_item::show) {
    show_main_window(shell);
  } else if (id == tray_item::notify) {
    show_main_window(shell);
    run_in_main_page(shell, open_notifications_script);
  } else if (id == tray_item::settings) {
    show_main_window(shell);
    run_in_main_page(shell, open_settings_script);
  }
}

}  // namespace

status create_tray(Shell& shell) {
  const AppContext& context = shell.context();
  TrayIconOptions options;
  options.id = kTrayId;
  options.tooltip = context.identity.display_name;
  if (context.assets) options.icon_png = context.assets->get("/icon.png");
  options.items = tray_menu_items();
  options.on_click = [&shell](const std::string& id) { on_tray_click(shell, id); };
  // On failure nothing is stored and no exit hook is registered, so the setters stay without
  // effect.
  auto icon = TrayIcon::create(std::move(options));
  if (!icon) return fail(icon.error());
  {
    std::lock_guard lock(TRAY_STATE.mutex);
    // The empty room and zero count match the starting menu, where the room item is disabled and
    // neither label carries a value.
    TRAY_STATE.state = TrayState{{}, 0, std::move(*icon)};
  }
  shell.on_exit(drop_tray);
  return ok();
}

void drop_tray() {
  stop_quit_after_delay();
  std::lock_guard lock(TRAY_STATE.mutex);
  TRAY_STATE.state.reset();
}

std::optional<TrayMenu> tray_menu() {
  std::lock_guard lock(TRAY_STATE.mutex);
  if (!TRAY_STATE.state) return std::nullopt;
  return TRAY_STATE.state->icon->menu();
}

status set_tray_room(Shell&, const TrayRoom& room) {
  std::lock_guard lock(TRAY_STATE.mutex);
  // A room change with no tray to show it counts as success and is not kept for a later tray.
  if (!TRAY_STATE.state) return ok();
  TrayState& tray = *TRAY_STATE.state;
  tray.room = room.code;
  tray.icon->set_text(tray_item::room, tray_room_label(room));
  tray.icon->set_enabled(tray_item::room, !room.code.empty());
  return ok();
}

status set_tray_badge(Shell&, std::uint32_t count) {
  std::lock_guard lock(TRAY_STATE.mutex);
  if (!TRAY_STATE.state) return ok();
  TRAY_STATE.state->badge = count;
  TRAY_STATE.state->icon->set_text(tray_item::notify, tray_badge_label(count));
  return ok();
}

}  // namespace cv
