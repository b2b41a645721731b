/*
 * Brings the process up and runs the shell until it ends. Settings are read first and feed the
 * environment and the log; plugins and hooks are then registered, the configuration is built on a
 * separate thread, and the shell runs with it. A failure in the environment, the configuration or
 * the run itself is printed and becomes the exit code 101; otherwise the shell's own exit code is
 * returned.
 */
#include "src/lib/startup.hpp"

#include <pthread.h>

#include <iostream>
#include <optional>

#include "config/app_context.hpp"
#include "config/embedded_assets.hpp"
#include "config/identity.hpp"
#include "src/lib/commands.hpp"
#include "src/lib/main_window.hpp"
#include "src/lib/web_origin.hpp"
#include "src/platform/log.hpp"
#include "src/platform/plugins.hpp"
#include "src/platform/system/environment.hpp"
#include "src/platform/system/process_args.hpp"

namespace cv {
namespace {

constexpr size_t kConfigStackBytes = 8 * 1024 * 1024;
constexpr int kStartFailed = 101;

int fail_start(const std::string& message) {
  std::cerr << message << std::endl;
  return kStartFailed;
}

// Shared by two threads without a lock: the starting thread fills it before pthread_create and
// looks at it again only after the join. A context left empty means the build failed, with the
// reason in error.
struct ConfigJob {
  Settings settings;
  std::optional<AppContext> context;
  std::string error;
};

// The configuration is built on its own thread with a large stack, as the main thread's
// stack may be small on other platforms; the main thread waits for it.
result<AppContext> build_configuration(Settings settings) {
  ConfigJob job{std::move(settings), std::nullopt, {}};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kConfigStackBytes);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attributes,
      [](void* data) -> void* {
        auto& job = *static_cast<ConfigJob*>(data);
        pthread_setname_np(pthread_self(), "config");
        // An exception that left the thread's entry function would end the process, so it is
        // carried back as text.
        try {
          // The origin is worked out in a statement of its own because the next one moves the
          // settings away.
          const std::string origin = web_url(job.settings);
          job.context =
              build_app_context(embedded_assets(), embedded_page_api_scripts(), std::move(job.settings), origin);
        } catch (const std::exception& e) {
          job.error = e.what();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  // Without a started thread there is nothing to join, so this return has to come before
  // pthread_join.
  if (started != 0) return fail("unable to create thread with 8MiB stack");
  pthread_join(thread, nullptr);
  if (!job.context) return fail("error while creating the compiled-in configuration: " + job.error);
  return std::move(*job.context);
}

}  // namespace

int run() {
  const AppIdentity identity = app_identity();
  Settings settings = read_settings();
  set_application_id(identity.id);
  // When the executable's path is unknown, registration is skipped and the start goes on.
  if (const auto executable = executable_path()) register_app_identity(identity, *executable);
  if (auto environment = apply_start_environment(settings, identity); !environment)
    return fail_start(environment.error());
  open_process_log(settings, identity);

  Shell shell;
  const auto args = process_arguments();
  shell.add_plugin(deep_link_plugin(args));
  shell.add_plugin(single_instance_plugin(args, on_second_instance));
  shell.add_plugin(window_state_plugin());
  shell.add_plugin(http_plugin());
  shell.add_plugin(opener_plugin());
  shell.add_plugin(store_plugin());
  shell.add_plugin(autostart_plugin());
  shell.add_plugin(clipboard_plugin());
  shell.add_plugin(log_plugin());
  // This hook and the window event hook hold the shell by reference, which works because run()
  // keeps it on its stack until shell.run returns.
  shell.on_invoke([&shell](const Invocation& call) { return handle_invoke(shell, call); });
  shell.on_setup(setup_app);
  shell.on_window_event([&shell](Window& window, WindowEvent& event) { on_app_window_event(shell, window, event); });

  // The settings are given up here, so each step that reads them has to come earlier.
  auto context = build_configuration(std::move(settings));
  if (!context) return fail_start(context.error());
  const auto exit_code = shell.run(std::move(*context));
  if (!exit_code) return fail_start(exit_code.error());
  return *exit_code;
}

}  // namespace cv
