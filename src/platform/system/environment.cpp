/*
 * Reads environment text and prepares the variables and profile folder the web engine starts with.
 * The small functions decide what a value should become, with nullopt meaning leave it alone;
 * apply_start_environment carries the decisions out, updating the process environment and the
 * settings together. It has to run before the engine starts, since it sets the engine's variables
 * and may move a profile into place.
 */
#include "src/platform/system/environment.hpp"

#include <glib.h>

#include <cstdlib>
#include <vector>

namespace cv {
namespace fs = std::filesystem;

namespace {

// GLib's test leaves out vertical tab and NEXT LINE, which Unicode counts as white space.
bool is_white_space(gunichar c) {
  return g_unichar_isspace(c) || c == 0x0B || c == 0x85;
}

// Path iteration yields an empty last part for a trailing separator, which is dropped along with
// ".": "/a//b/./" becomes "/", "a", "b".
std::vector<std::string> components(const fs::path& p) {
  std::vector<std::string> parts;
  for (const auto& part : p) {
    const std::string text = part.string();
    if (!text.empty() && text != ".") parts.push_back(text);
  }
  return parts;
}

status set_variable(const char* name, const std::string& value) {
  if (setenv(name, value.c_str(), 1) != 0) {
    return fail(std::string("failed to set ") + name + "=" + value);
  }
  return ok();
}

bool exists_at(const fs::path& p) {
  std::error_code ec;
  // symlink_status does not follow links, so even a link that points nowhere counts as occupying
  // the path.
  return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

std::string trim_white_space(std::string_view text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && is_white_space(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
  // Steps back by whole UTF-8 characters and never past begin, so text made of white space alone
  // ends up empty.
  while (end > begin) {
    const char* last = g_utf8_find_prev_char(begin, end);
    if (!last || !is_white_space(g_utf8_get_char(last))) break;
    end = last;
  }
  return std::string(begin, end);
}

std::string env_text(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !g_utf8_validate(value, -1, nullptr)) return {};
  return value;
}

std::string env_setting(const char* name) {
  return trim_white_space(env_text(name));
}

std::optional<std::string> disk_cache_arguments(std::string_view current) {
  // The switch with any value is left as it is. Otherwise "--foo" becomes "--foo
  // --disk-cache-size=67108864", and a blank value becomes the argument alone.
  if (current.find(disk_cache_switch) != std::string_view::npos) return std::nullopt;
  if (trim_white_space(current).empty()) return std::string(disk_cache_argument);
  return std::string(current) + " " + std::string(disk_cache_argument);
}

fs::path profile_folder_beside(const fs::path& executable) {
  // For example, /opt/app/prog gives /opt/app/data/EBWebView.
  return executable.parent_path() / "data" / "EBWebView";
}

std::optional<std::string> profile_folder_setting(std::string_view current, const fs::path& beside) {
  if (!trim_white_space(current).empty()) return std::nullopt;
  return beside.string();
}

bool same_path_components(const fs::path& a, const fs::path& b) {
  // Compares text without consulting the disk, so links are not resolved and "/a/c/../b" differs
  // from "/a/b".
  return a.is_absolute() == b.is_absolute() && components(a) == components(b);
}

void move_earlier_profile(const fs::path& local_app_data, std::string_view app_id, const fs::path& new_folder) {
  const fs::path old_folder = local_app_data / app_id / "EBWebView";
  std::error_code ec;
  if (!fs::exists(fs::status(old_folder, ec))) return;
  if (same_path_components(old_folder, new_folder)) return;
  if (exists_at(new_folder)) return;
  // The rename needs an existing parent folder. Errors of both steps end in ec; a failed rename,
  // as between two file systems, leaves the old profile where it was.
  fs::create_directories(new_folder.parent_path(), ec);
  fs::rename(old_folder, new_folder, ec);
}

fs::path local_app_data(const Settings& settings) {
  return settings.local_app_data.empty() ? fs::path(g_get_user_data_dir()) : fs::path(settings.local_app_data);
}

fs::path app_local_data_folder(const Settings& settings, const AppIdentity& identity) {
  return local_app_data(settings) / identity.id;
}

std::optional<fs::path> executable_path() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec || p.empty()) return std::nullopt;
  return p;
}

status apply_start_environment(Settings& settings, const AppIdentity& identity) {
  return apply_start_environment(settings, identity, executable_path());
}

status apply_start_environment(Settings& settings, const AppIdentity& identity,
                               const std::optional<fs::path>& executable) {
  if (auto arguments = disk_cache_arguments(settings.browser_arguments)) {
    // Returns before the settings change, so they never show a value the environment did not take.
    if (auto set = set_variable(browser_arguments_variable, *arguments); !set) return set;
    settings.browser_arguments = std::move(*arguments);
  }
  // Without a usable executable path there is no folder to sit beside, so the profile steps are
  // skipped; the disk-cache argument has been applied already.
  if (!executable || !executable->has_parent_path() || !executable->has_relative_path()) return ok();
  const fs::path beside = profile_folder_beside(*executable);
  if (auto folder = profile_folder_setting(settings.user_data_folder, beside)) {
    if (auto set = set_variable(user_data_folder_variable, *folder); !set) return set;
    settings.user_data_folder = std::move(*folder);
  }
  // Only a LOCALAPPDATA that names a folder can hold an earlier profile; the fallback of
  // local_app_data() never held one.
  if (!settings.local_app_data.empty()) move_earlier_profile(settings.local_app_data, identity.id, beside);
  return ok();
}

}  // namespace cv
