#pragma once
// The process environment as the shell reads it, and the start-up preparation of the web
// engine's environment (disk-cache limit, profile folder, move of an earlier profile).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "src/common/result.hpp"
#include "src/platform/system/app_identity.hpp"
#include "src/platform/system/settings.hpp"

namespace cv {

// Unicode white space removed at both ends; the text must be valid UTF-8.
std::string trim_white_space(std::string_view text);

// The variable's value; an unset variable and one that is not valid UTF-8 read as empty.
std::string env_text(const char* name);

// env_text trimmed of white space: how the shell's own settings are read.
std::string env_setting(const char* name);

inline constexpr char browser_arguments_variable[] = "WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS";
inline constexpr char user_data_folder_variable[] = "WEBVIEW2_USER_DATA_FOLDER";

inline constexpr std::string_view disk_cache_switch = "--disk-cache-size";
inline constexpr std::string_view disk_cache_argument = "--disk-cache-size=67108864";

// The new value of the web engine's extra arguments, or nullopt to leave them as they are.
std::optional<std::string> disk_cache_arguments(std::string_view current);

// The profile folder beside the executable.
std::filesystem::path profile_folder_beside(const std::filesystem::path& executable);

// The new value of the profile-folder variable, or nullopt to keep what the user preset.
std::optional<std::string> profile_folder_setting(std::string_view current, const std::filesystem::path& beside);

// Equal paths in the component sense: repeated separators, "." and a trailing separator
// do not matter, ".." is kept as written.
bool same_path_components(const std::filesystem::path& a, const std::filesystem::path& b);

// Moves the profile that earlier releases kept in the application's folder under
// `local_app_data` to `new_folder`, unless there is none, it already is there, or
// `new_folder` is taken. Never reports.
void move_earlier_profile(const std::filesystem::path& local_app_data, std::string_view app_id,
                          const std::filesystem::path& new_folder);

// The per-user folder that holds the application's local data folder: LOCALAPPDATA when
// set, else the user's data folder.
std::filesystem::path local_app_data(const Settings& settings);

// The application's local data folder, which holds its logs.
std::filesystem::path app_local_data_folder(const Settings& settings, const AppIdentity& identity);

std::optional<std::filesystem::path> executable_path();

// Applies the disk-cache and profile-folder rules to the process environment and to the
// settings read from it. Call on the main thread before any other thread exists: setenv is
// not safe alongside readers. An error names the variable and the value that could not be set.
status apply_start_environment(Settings& settings, const AppIdentity& identity);
status apply_start_environment(Settings& settings, const AppIdentity& identity,
                               const std::optional<std::filesystem::path>& executable);

}  // namespace cv
