/*
 * Hooks window creation to restore a tracked window's geometry and then follow its changes, and
 * offers a command that tells pages the state file's name.
 */
#include "src/platform/plugins.hpp"
#include "src/platform/window_state.hpp"
#include "src/platform/window_state_gtk.hpp"

namespace cv {
namespace {

class WindowStatePlugin : public Plugin {
 public:
  std::string_view name() const override { return "window-state"; }

  status init(Shell& shell) override {
    shell.on_window_created([](Window& window) {
      if (!window_state_tracked(window.label())) return;
      // Restoring comes before tracking, so tracking starts on a window that already has its saved
      // geometry.
      const bool show = restore_window_state(window.gtk_window(), window.label());
      track_window_state(window.gtk_window(), window.label());
      if (show) window.focus();
    });
    // The shell keeps geometry itself; these answer for pages that ask anyway.
    shell.register_command("window_state.file_name", [](const Invocation& call) {
      // Pages get the bare file name, not the folder it lies in.
      call.resolve(window_state_file().filename().string());
    });
    return ok();
  }
};

}  // namespace

std::unique_ptr<Plugin> window_state_plugin() { return std::make_unique<WindowStatePlugin>(); }

}  // namespace cv
