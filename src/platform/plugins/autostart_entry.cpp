/*
 * Switches starting with the session by writing or removing a desktop entry in the user's
 * autostart folder. enable_autostart builds the text with autostart_entry, which escapes the
 * program's path through desktop_exec_value, and replaces an existing entry. The entry on disk is
 * the only state, so autostart_enabled reads it back each time.
 */
#include "src/platform/plugins/autostart_entry.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <memory>

#include "src/platform/handles.hpp"

namespace cv {
namespace fs = std::filesystem;

fs::path autostart_entry_file(const fs::path& config_home, std::string_view app_id) {
  return config_home / "autostart" / (std::string(app_id) + ".desktop");
}

std::string desktop_exec_value(std::string_view executable) {
  // Inside double quotes the Exec rules escape " ` $ and \ with a backslash; the value
  // itself is a string value whose own escapes (\\, \n, \t, \r) apply on top, and a
  // literal percent sign must be doubled so it is not read as a field code.
  std::string quoted = "\"";
  // First pass, for the Exec quoting: /opt/a$b becomes "/opt/a\$b", with the quotes as part of the
  // value.
  for (const char c : executable) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  // Second pass, over the quoted text, so the backslashes just added are doubled too: "/opt/a\$b"
  // becomes "/opt/a\\$b", and one backslash in the path ends up as four. Swapping the passes would
  // give a different result.
  for (const char c : quoted) {
    switch (c) {
      case '\\':
        value += "\\\\";
        break;
      case '\n':
        value += "\\n";
        break;
      case '\t':
        value += "\\t";
        break;
      case '\r':
        value += "\\r";
        break;
      case '%':
        value += "%%";
        break;
      default:
        value += c;
    }
  }
  return value;
}

std::string autostart_entry(std::string_view executable, std::string_view name) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Version=1.0\n"
         "Name=" +
         std::string(name) +
         "\n"
         "Exec=" +
         desktop_exec_value(executable) +
         "\n"
         "Terminal=false\n";
}

status enable_autostart(const fs::path& entry, const fs::path& executable, std::string_view name) {
  // Succeeds when the folder already exists; otherwise creates it and its missing parents for the
  // owner only.
  if (g_mkdir_with_parents(entry.parent_path().c_str(), 0700) != 0)
    return fail("cannot create " + entry.parent_path().string() + ": " + g_strerror(errno));
  const std::string text = autostart_entry(executable.string(), name);
  GError* raw = nullptr;
  // GLib writes a temporary file and renames it over the entry, so enabling again just replaces
  // the old text, with the current path in it.
  if (!g_file_set_contents(entry.c_str(), text.data(), static_cast<gssize>(text.size()), &raw)) {
    gerror_ptr error(raw);
    return fail(error->message);
  }
  return ok();
}

status disable_autostart(const fs::path& entry) {
  // An entry that is already gone counts as success, so disabling twice is no error.
  if (g_remove(entry.c_str()) != 0 && errno != ENOENT)
    return fail("cannot remove " + entry.string() + ": " + g_strerror(errno));
  return ok();
}

bool autostart_enabled(const fs::path& entry) {
  handle<GKeyFile*, g_key_file_free> keys(g_key_file_new());
  // A missing entry and one that cannot be parsed both count as not enabled.
  if (!g_key_file_load_from_file(keys.get(), entry.c_str(), G_KEY_FILE_NONE, nullptr)) return false;
  // A desktop entry with Hidden=true is to be treated as if deleted. Without that key GLib returns
  // false, so an entry written by enable_autostart counts as enabled.
  return !g_key_file_get_boolean(keys.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_HIDDEN, nullptr);
}

}  // namespace cv
