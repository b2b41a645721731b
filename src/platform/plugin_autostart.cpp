// Start with the desktop session, switched from the settings dialog.
#include <glib.h>

#include "src/platform/autostart.hpp"
#include "src/platform/plugins.hpp"
#include "src/platform/system/environment.hpp"

namespace cv {
namespace {

// Registers three commands that enable, disable and query starting with the session, each passing
// the user's configuration folder to the autostart functions. The folder is looked up anew for
// each call. The two switching commands answer through settle, which rejects with the error's text
// or resolves with null.
std::filesystem::path config_home() { return g_get_user_config_dir(); }

void settle(const Invocation& call, const status& done) {
  if (!done) return call.reject(done.error());
  call.resolve(nullptr);
}

class AutostartPlugin : public Plugin {
 public:
  std::string_view name() const override { return "autostart"; }

  status init(Shell& shell) override {
    shell.register_command("autostart.enable", [](const Invocation& call) {
      // Looked up when the page asks, not at start-up. Without a path there is nothing to enter,
      // so the call is rejected and returns before settle could answer it a second time.
      const auto executable = executable_path();
      if (!executable) return call.reject("cannot find the running program's path");
      settle(call, enable_autostart(config_home(), *executable));
    });
    shell.register_command("autostart.disable", [](const Invocation& call) { settle(call, disable_autostart(config_home())); });
    shell.register_command("autostart.is_enabled", [](const Invocation& call) { call.resolve(autostart_enabled(config_home())); });
    return ok();
  }
};

}  // namespace

std::unique_ptr<Plugin> autostart_plugin() { return std::make_unique<AutostartPlugin>(); }

}  // namespace cv
