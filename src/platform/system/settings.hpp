#pragma once
// The shell's settings from the process environment, read once at start-up and passed on:
// the environment does not change while the program runs.
#include <string>

namespace cv {

struct Settings {
  std::string shell_mode;              // CV_SHELL_MODE
  std::string web_url;                 // CV_WEB_URL
  std::string instance;                // CV_INSTANCE: a single-instance name of its own
  bool hardware_acceleration = false;  // CV_HARDWARE_ACCELERATION is "on"
  bool devtools = false;               // CV_DEVTOOLS is set
  std::string web_sandbox;             // CV_WEB_SANDBOX: "off" runs web processes unconfined
  std::string log_to_stderr;           // CV_LOG_STDERR: the lowest level also written to stderr
  std::string browser_arguments;       // WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS
  std::string user_data_folder;        // WEBVIEW2_USER_DATA_FOLDER: the web profile
  std::string local_app_data;          // LOCALAPPDATA, a path, so not trimmed
  bool automation = false;             // WEBKIT_INSPECTOR_SERVER: a WebDriver started us
};

// Every value through the environment rule: unset and invalid UTF-8 read as empty, the
// shell's own variables trimmed of white space.
Settings read_settings();

}  // namespace cv
