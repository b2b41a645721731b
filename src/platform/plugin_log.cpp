/*
 * Lets pages write to the process's log through one command, log.write. It reads the level and
 * message as required strings, takes an optional target, and passes them to the shared LogWriter,
 * which decides what is kept.
 */
#include <array>

#include "src/platform/log.hpp"
#include "src/platform/plugin_args.hpp"
#include "src/platform/plugins.hpp"

namespace cv {
namespace {

// Matches lower-case names exactly, unlike log_level_named: "warn" is found, while "WARN" gives
// none and the call is rejected.
std::optional<LogLevel> level_named(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, LogLevel>, 5> levels{{
      {"trace", LogLevel::trace},
      {"debug", LogLevel::debug},
      {"info", LogLevel::info},
      {"warn", LogLevel::warn},
      {"error", LogLevel::error},
  }};
  for (const auto& [text, level] : levels) {
    if (text == name) return level;
  }
  return std::nullopt;
}

class LogPlugin : public Plugin {
 public:
  std::string_view name() const override { return "log"; }

  status init(Shell& shell) override {
    shell.register_command("log.write", [](const Invocation& call) {
      with_arg(call, string_arg(call, "level"), [&](const std::string& level_text) {
        with_arg(call, string_arg(call, "message"), [&](const std::string& message) {
          const auto level = level_named(level_text);
          if (!level) return call.reject("unknown log level " + level_text);
          const auto target = json_arg(call, "target");
          // A missing target, or one that is not a string, becomes "webview" instead of an error.
          log().write(target.is_string() ? target.get<std::string>() : "webview", *level, message);
          // Success means the record was handed over; one below info may still have been left out
          // of the file.
          call.resolve(nullptr);
        });
      });
    });
    return ok();
  }
};

}  // namespace

std::unique_ptr<Plugin> log_plugin() { return std::make_unique<LogPlugin>(); }

}  // namespace cv
