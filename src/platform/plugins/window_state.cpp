/*
 * Restores each tracked window's saved geometry when it is created, then follows its changes, and
 * writes delayed saves when the shell exits.
 */
#include "src/platform/plugins.hpp"
#include "src/platform/plugins/window_state_file.hpp"
#include "src/platform/plugins/window_state_gtk.hpp"

namespace cv {

std::unique_ptr<Plugin> window_state_plugin() {
  return stateless_plugin("window-state", [](Shell& shell) {
    shell.on_window_created([&shell, file = window_state_file(shell.context().identity.id)](Window& window) {
      if (!window_state_tracked(window.label(), shell.context().untracked_geometry)) return;
      // Restoring comes before tracking, so no handler is connected yet while the saved state is
      // applied.
      const bool show = restore_window_state(window.gtk_window(), window.label(), file);
      track_window_state(window.gtk_window(), window.label(), file);
      if (show) window.focus();
    });
    shell.on_exit([&shell] {
      for (Window* window : shell.windows()) save_pending_window_state(window->gtk_window());
    });
    // No page is granted the window-state commands: the shell keeps geometry itself.
  });
}

}  // namespace cv
