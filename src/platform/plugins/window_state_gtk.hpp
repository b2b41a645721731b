#pragma once
// The window-state plug-in's hold on real windows; the plug-in picks which ones.
#include <filesystem>
#include <string_view>

#include "src/platform/plugins/window_state_file.hpp"

typedef struct _GtkWindow GtkWindow;

namespace cv {

// Applies the saved decorations, size, position (when it still lies on a monitor),
// maximised and full-screen state to a window that is being built. Returns whether the
// plug-in wants the window shown: the saved visibility, true when nothing was saved.
// Main thread only.
bool restore_window_state(GtkWindow* window, std::string_view label, const std::filesystem::path& file);

// Saves the window's state from now on: 300 ms after it last moved, resized or changed
// state, and at once when it is hidden or asked to close. Main thread only.
void track_window_state(GtkWindow* window, std::string_view label, const std::filesystem::path& file);

// Saves at once a change of a tracked window that still waits for its delay: for the end
// of the run. Main thread only.
void save_pending_window_state(GtkWindow* window);

}  // namespace cv
