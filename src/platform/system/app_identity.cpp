/*
 * Names the process for the desktop and keeps small named strings in JSON files, one file per key.
 * A key path is checked and turned into a file path, the file is created if absent, and each read
 * or write then goes through the whole file again. Registration uses that store to record the
 * display name and icon.
 */
#include "src/platform/system/app_identity.hpp"

#include <glib.h>

#include "src/platform/handles.hpp"
#include "src/platform/json_file.hpp"

namespace cv {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// A key component may not climb out of the store or hide a separator of its own.
bool valid_component(std::string_view part) {
  return !part.empty() && part != "." && part != ".." && part.find('/') == std::string_view::npos &&
         part.find('\0') == std::string_view::npos;
}

// Each component before the last becomes a folder and the last one the file: "A\B\C" gives
// root/A/B/C.json. A doubled, leading or trailing backslash yields an empty component and fails
// the whole key.
result<fs::path> key_file(const fs::path& root, std::string_view key) {
  fs::path file = root;
  std::string_view rest = key;
  while (true) {
    const size_t cut = rest.find('\\');
    const std::string_view part = rest.substr(0, cut);
    if (!valid_component(part)) return fail("invalid key: " + std::string(key));
    if (cut == std::string_view::npos) return file / (std::string(part) + ".json");
    file /= std::string(part);
    rest.remove_prefix(cut + 1);
  }
}

}  // namespace

void set_application_id(const std::string& id) {
  g_set_prgname(id.c_str());
}

fs::path key_store_root(const AppIdentity& identity) {
  return fs::path(g_get_user_config_dir()) / identity.key_store_folder;
}

result<KeyStore> KeyStore::open_or_create(const fs::path& root, std::string_view key) {
  auto file = key_file(root, key);
  if (!file) return fail(file.error());
  // An existing file is accepted without reading it; a new one starts as an empty object.
  if (!g_file_test(file->c_str(), G_FILE_TEST_EXISTS)) {
    if (auto created = write_json_file(*file, json::object()); !created) return fail(created.error());
  }
  return KeyStore(std::move(*file));
}

status KeyStore::set_string(std::string_view name, std::string_view value) {
  json values = read_json_object(file_);
  values[std::string(name)] = std::string(value);
  return write_json_file(file_, values);
}

std::optional<std::string> KeyStore::get_string(std::string_view name) const {
  const json values = read_json_object(file_);
  const auto found = values.find(std::string(name));
  // A value of another JSON type counts as absent, since get<std::string>() would throw on it.
  if (found == values.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

void register_app_identity(const AppIdentity& identity, const fs::path& executable) {
  register_app_identity(identity, executable, key_store_root(identity));
}

void register_app_identity(const AppIdentity& identity, const fs::path& executable, const fs::path& root) {
  auto key = KeyStore::open_or_create(root, identity.registration_key);
  if (!key) return;
  const std::string raw = executable.string();
  // Linux paths are arbitrary bytes, while JSON text must be UTF-8, so invalid bytes are replaced
  // before the path is stored.
  const std::string icon = take_string(g_utf8_make_valid(raw.data(), static_cast<gssize>(raw.size())));
  (void)key->set_string("DisplayName", identity.display_name);
  (void)key->set_string("IconUri", icon);
}

}  // namespace cv
