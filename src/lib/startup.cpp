#include "src/lib/startup.hpp"

#include <pthread.h>

#include <cstdlib>
#include <iostream>
#include <optional>

#include "config/app_context.hpp"
#include "config/embedded_assets.hpp"
#include "src/lib/commands.hpp"
#include "src/lib/main_window.hpp"
#include "src/lib/web_origin.hpp"
#include "src/platform/plugins.hpp"
#include "src/platform/system/app_identity.hpp"
#include "src/platform/system/environment.hpp"
#include "src/platform/system/process_args.hpp"

namespace cv {
namespace {

constexpr size_t kConfigStackBytes = 8 * 1024 * 1024;

[[noreturn]] void fail_start(const std::string& message) {
  std::cerr << message << std::endl;
  std::exit(101);
}

struct ConfigJob {
  std::optional<AppContext> context;
  std::string error;
};

// The configuration is built on its own thread with a large stack, as the main thread's
// stack may be small on other platforms; the main thread waits for it.
AppContext build_configuration() {
  ConfigJob job;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kConfigStackBytes);
  pthread_t thread;
  const int started = pthread_create(
      &thread, &attributes,
      [](void* data) -> void* {
        auto& job = *static_cast<ConfigJob*>(data);
        pthread_setname_np(pthread_self(), "config");
        try {
          job.context = build_app_context(embedded_assets(), embedded_page_api_scripts(), web_url());
        } catch (const std::exception& e) {
          job.error = e.what();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  if (started != 0) fail_start("unable to create thread with 8MiB stack");
  pthread_join(thread, nullptr);
  if (!job.context) fail_start("error while creating the compiled-in configuration: " + job.error);
  return std::move(*job.context);
}

}  // namespace

void run() {
  set_application_id(app_id);
  if (const auto executable = executable_path()) register_app_identity(*executable);
  if (auto environment = apply_start_environment(); !environment) fail_start(environment.error());

  Shell shell;
  const auto args = process_arguments();
  shell.add_plugin(deep_link_plugin(args));
  shell.add_plugin(single_instance_plugin(app_id, args, on_second_instance));
  shell.add_plugin(window_state_plugin());
  shell.add_plugin(http_plugin());
  shell.add_plugin(opener_plugin());
  shell.add_plugin(store_plugin());
  shell.add_plugin(autostart_plugin());
  shell.add_plugin(clipboard_plugin());
  shell.add_plugin(log_plugin());
  shell.on_invoke([&shell](const Invocation& call) { return handle_invoke(shell, call); });
  shell.on_setup(setup_app);
  shell.on_window_event(on_app_window_event);

  auto exit_code = shell.run(build_configuration());
  if (!exit_code) fail_start(exit_code.error());
  std::exit(*exit_code);
}

}  // namespace cv
