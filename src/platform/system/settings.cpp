/*
 * Gathers the environment variables the shell understands into one plain value, so that other code
 * need not look them up itself.
 */
#include "src/platform/system/settings.hpp"

#include "src/platform/system/environment.hpp"

namespace cv {

Settings read_settings() {
  // The two switches differ: hardware acceleration needs exactly "on", while any text that is not
  // empty enables the developer tools, even "0" or "off".
  return Settings{
      .shell_mode = env_setting("CV_SHELL_MODE"),
      .web_url = env_setting("CV_WEB_URL"),
      .instance = env_setting("CV_INSTANCE"),
      .hardware_acceleration = env_setting("CV_HARDWARE_ACCELERATION") == "on",
      .devtools = !env_setting("CV_DEVTOOLS").empty(),
      .web_sandbox = env_setting("CV_WEB_SANDBOX"),
      .log_to_stderr = env_setting("CV_LOG_STDERR"),
      .browser_arguments = env_setting(browser_arguments_variable),
      .user_data_folder = env_setting(user_data_folder_variable),
      .local_app_data = env_text("LOCALAPPDATA"),
      .automation = !env_text("WEBKIT_INSPECTOR_SERVER").empty(),
  };
}

}  // namespace cv
