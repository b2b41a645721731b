// Start with the desktop session, switched from the settings dialog.
#include <glib.h>

#include "src/platform/plugins/autostart_entry.hpp"
#include "src/platform/plugins.hpp"
#include "src/platform/system/environment.hpp"

namespace cv {
namespace {

std::filesystem::path config_home() { return g_get_user_config_dir(); }

}  // namespace

std::unique_ptr<Plugin> autostart_plugin() {
  return stateless_plugin("autostart", [](Shell& shell) {
    shell.register_command("autostart.enable", [](const Invocation& call) {
      const auto executable = executable_path();
      if (!executable) return call.reject("cannot find the running program's path");
      call.settle(enable_autostart(config_home(), *executable));
    });
    shell.register_command("autostart.disable", [](const Invocation& call) { call.settle(disable_autostart(config_home())); });
    shell.register_command("autostart.is_enabled", [](const Invocation& call) { call.resolve(autostart_enabled(config_home())); });
  });
}

}  // namespace cv
