#pragma once
// The tray icon and its menu.
#include <optional>

#include "src/lib/command_args.hpp"
#include "src/platform/shell.hpp"
#include "src/platform/tray/tray_menu.hpp"

namespace cv {

// Builds the icon and its menu; the icon goes when the shell's event loop ends.
status create_tray(Shell& shell);
status set_tray_room(Shell& shell, const TrayRoom& room);
status set_tray_badge(Shell& shell, std::uint32_t count);

// The menu as the user would read it; none before the tray is built or after it is dropped.
std::optional<TrayMenu> tray_menu();
// Removes the icon and stops a pending quit, before GTK goes away.
void drop_tray();

}  // namespace cv
