#include "src/platform/log.hpp"
#include "src/platform/commands/arg_reader.hpp"
#include "src/platform/plugins.hpp"

namespace cv {

std::unique_ptr<Plugin> log_plugin() {
  return stateless_plugin("log", [](Shell& shell) {
    shell.register_command("log.write", [](const Invocation& call) {
      with_arg(call, string_arg(call, "level"), [&](const std::string& level_text) {
        with_arg(call, string_arg(call, "message"), [&](const std::string& message) {
          const auto level = log_level_named(level_text);
          if (!level) return call.reject("unknown log level " + level_text);
          const auto target = json_arg(call, "target");
          log().write(target.is_string() ? target.get<std::string>() : "webview", *level, message);
          call.resolve(nullptr);
        });
      });
    });
  });
}

}  // namespace cv
