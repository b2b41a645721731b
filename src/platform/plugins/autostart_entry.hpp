#pragma once
// Start with the desktop session: the XDG autostart entry of the application.
#include <filesystem>
#include <string>
#include <string_view>

#include "src/common/result.hpp"

namespace cv {

// "<config_home>/autostart/<app id>.desktop"
std::filesystem::path autostart_entry_file(const std::filesystem::path& config_home, std::string_view app_id);

// The Exec value that starts `executable` with no arguments, quoted and escaped so that
// any path reads back as one argument.
std::string desktop_exec_value(std::string_view executable);

// The whole entry file that starts `executable` under the display name `name`.
std::string autostart_entry(std::string_view executable, std::string_view name);

// `entry` is the entry file's path (autostart_entry_file).
status enable_autostart(const std::filesystem::path& entry, const std::filesystem::path& executable,
                        std::string_view name);
status disable_autostart(const std::filesystem::path& entry);
// An entry is there and not hidden (desktops hide an entry the user switched off).
bool autostart_enabled(const std::filesystem::path& entry);

}  // namespace cv
