/*
 * Registers the command through which a page writes to the shell's log. The record's target comes
 * from the URL of the calling frame, not from an argument, and the message is escaped and bounded
 * before it is written.
 */
#include "src/platform/log.hpp"
#include "src/platform/plugins.hpp"
#include "src/platform/plugins/page_log.hpp"

namespace cv {

std::unique_ptr<Plugin> log_plugin() {
  return stateless_plugin("log", [](Shell& shell) {
    shell.register_command("log.write", [](const Invocation& call) {
      auto args = call.read_args();
      const auto level_text = args.text("level");
      const auto message = args.text("message");
      if (!args) return call.reject(args.error());
      const auto level = log_level_named(level_text);
      if (!level) return call.reject("unknown log level " + level_text);
      log().write(page_log_target(call.source().frame_url), *level, page_log_message(message));
      call.resolve(nullptr);
    });
  });
}

}  // namespace cv
