#pragma once
// The notification pop-up window in the corner of the screen.
#include "src/lib/command_args.hpp"
#include "src/platform/shell.hpp"

namespace cv {

// The window, built if missing, with its page loading or loaded.
result<Window*> ensure_notify_window(Shell& shell);
// Builds the window, if missing, without loading its page: start_page() or any use loads it.
void prepare_notify_window(Shell& shell);
status notif_push(Shell& shell, const NotifCard& card);
status notif_layout(Shell& shell, std::int32_t count);
status notif_navigate(Shell& shell, const std::string& link);

}  // namespace cv
