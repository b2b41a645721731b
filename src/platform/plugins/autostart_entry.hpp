#pragma once
// Start with the desktop session: the XDG autostart entry of the application.
#include <filesystem>
#include <string>
#include <string_view>

#include "src/common/result.hpp"

namespace cv {

// "<config_home>/autostart/com.corvel.lab.desktop"
std::filesystem::path autostart_entry_file(const std::filesystem::path& config_home);

// The Exec value that starts `executable` with no arguments, quoted and escaped so that
// any path reads back as one argument.
std::string desktop_exec_value(std::string_view executable);

// The whole entry file for `executable`.
std::string autostart_entry(std::string_view executable);

status enable_autostart(const std::filesystem::path& config_home, const std::filesystem::path& executable);
status disable_autostart(const std::filesystem::path& config_home);
// An entry is there and not hidden (desktops hide an entry the user switched off).
bool autostart_enabled(const std::filesystem::path& config_home);

}  // namespace cv
