#pragma once
// The tray icon and its menu.
#include "src/lib/command_args.hpp"
#include "src/platform/shell.hpp"

namespace cv {

status create_tray(Shell& shell);
status set_tray_room(Shell& shell, const TrayRoom& room);
status set_tray_badge(Shell& shell, std::uint32_t count);

}  // namespace cv
