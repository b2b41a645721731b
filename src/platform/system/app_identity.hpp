#pragma once
// The application's identity towards the desktop, and the small per-user key store that
// keeps its registration (values by key path, as the Windows program keeps them).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "src/common/result.hpp"

namespace cv {

// Who the program is towards the desktop; the values come from the configuration.
struct AppIdentity {
  std::string id;                // reverse-domain id: process name, folders, single-instance name
  std::string display_name;      // what the desktop shows
  std::string key_store_folder;  // the key store's folder in the user's config folder
  std::string registration_key;  // the key under which the program registers itself
  std::string log_name;          // base name of the log file
};

// Names the process for the desktop (program name, and so the X11 window class).
void set_application_id(const std::string& id);

// Where the key store keeps its files: the identity's folder in the user's config folder.
std::filesystem::path key_store_root(const AppIdentity& identity);

// One key: a JSON object of named string values in a file whose path follows the key's
// backslash-separated components. Writes replace the file atomically; a file that cannot
// be read or parsed counts as holding no values.
class KeyStore {
 public:
  static result<KeyStore> open_or_create(const std::filesystem::path& root, std::string_view key);

  status set_string(std::string_view name, std::string_view value);
  std::optional<std::string> get_string(std::string_view name) const;
  const std::filesystem::path& file() const { return file_; }

 private:
  explicit KeyStore(std::filesystem::path file) : file_(std::move(file)) {}
  std::filesystem::path file_;
};

// Writes the display name and the executable's path as icon under the registration key.
// Every failure is ignored: the registration is a courtesy to the desktop.
void register_app_identity(const AppIdentity& identity, const std::filesystem::path& executable);
void register_app_identity(const AppIdentity& identity, const std::filesystem::path& executable,
                           const std::filesystem::path& root);

}  // namespace cv
