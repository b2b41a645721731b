#pragma once
// The main window: the setup hook that builds it and starts the rest of the shell, its
// window events, a second start, and the ways the application ends.
#include <string>
#include <vector>

#include "src/platform/shell.hpp"

namespace cv {

inline constexpr const char* kUserAgent = "CorvelLab/1.0 (+WebView2)";

status setup_app(Shell& shell);
void on_app_window_event(Shell& shell, Window& window, WindowEvent& event);
void on_second_instance(Shell& shell, std::vector<std::string> args, std::string cwd);
// Brings the main window forward, if there is one: unminimised, shown and focused.
void show_main_window(Shell& shell);

// Asks the application to exit with code 0.
void wf_quit(Shell& shell);

}  // namespace cv
