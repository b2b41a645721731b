// Start with the desktop session, switched from the settings dialog.
#include <glib.h>

#include "src/platform/plugins/autostart_entry.hpp"
#include "src/platform/plugins.hpp"
#include "src/platform/system/environment.hpp"

namespace cv {

// Registers the commands that switch and query starting with the session, all working on one
// desktop entry named after the application's id. The entry's path is worked out once at start,
// and settle turns each status into the call's answer.
std::unique_ptr<Plugin> autostart_plugin() {
  return stateless_plugin("autostart", [](Shell& shell) {
    const auto& identity = shell.context().identity;
    const auto entry = autostart_entry_file(g_get_user_config_dir(), identity.id);
    // The path and name are captured by value because the handler runs long after the start
    // function's locals are gone.
    shell.register_command("autostart.enable", [entry, name = identity.display_name](const Invocation& call) {
      // Asked for on each call, so the entry gets the program's path as it is at that moment.
      const auto executable = executable_path();
      if (!executable) return call.reject("cannot find the running program's path");
      call.settle(enable_autostart(entry, *executable, name));
    });
    shell.register_command("autostart.disable",
                           [entry](const Invocation& call) { call.settle(disable_autostart(entry)); });
    shell.register_command("autostart.is_enabled",
                           [entry](const Invocation& call) { call.resolve(autostart_enabled(entry)); });
  });
}

}  // namespace cv
