/*
 * Turns folder keywords into per-user paths and offers path arithmetic as a table of functions
 * from JSON to JSON. Wrong argument types and unknown keywords come back as failed results. The
 * work is done on the text of the paths: no folder is created, and a path need not exist.
 */
#include "src/platform/plugins/core_paths.hpp"

#include <glib.h>

namespace cv {
namespace fs = std::filesystem;

// The identifier is appended for the application's own folders but not for "home" and "temp". With
// identifier "demo" and a configuration folder of "/home/u/.config", "app_config" gives
// "/home/u/.config/demo".
result<std::string> base_directory(std::string_view name, std::string_view identifier, const fs::path& local_app_data) {
  const fs::path id(identifier);
  if (name == "app_log") return (local_app_data / id / "logs").string();
  if (name == "app_local_data") return (local_app_data / id).string();
  if (name == "app_config") return (fs::path(g_get_user_config_dir()) / id).string();
  if (name == "app_data") return (fs::path(g_get_user_data_dir()) / id).string();
  if (name == "app_cache") return (fs::path(g_get_user_cache_dir()) / id).string();
  if (name == "home") return std::string(g_get_home_dir());
  if (name == "temp") return std::string(g_get_tmp_dir());
  return fail("unknown base directory " + std::string(name));
}

namespace {

result<std::string> one_path(const nlohmann::json& argument) {
  if (!argument.is_string()) return fail("expected a path");
  return argument.get<std::string>();
}

// Wraps a function on one path so that it runs only after the argument has proved to be a string.
PathOperation on_one(std::function<nlohmann::json(const fs::path&)> body) {
  return [body](const nlohmann::json& argument) -> result<nlohmann::json> {
    const auto path = one_path(argument);
    if (!path) return fail(path.error());
    return body(fs::path(*path));
  };
}

}  // namespace

const std::vector<std::pair<std::string_view, PathOperation>>& path_operations() {
  static const std::vector<std::pair<std::string_view, PathOperation>> operations{
      {"join",
       [](const nlohmann::json& parts) -> result<nlohmann::json> {
         if (!parts.is_array()) return fail("expected a list of paths");
         fs::path joined;
         for (const auto& part : parts) {
           if (!part.is_string()) return fail("expected a list of paths");
           // An absolute part replaces everything before it: "a" then "/b" gives "/b".
           joined /= part.get<std::string>();
         }
         // Normalizing is lexical, so "a", "..", "b" gives "b" without looking at symbolic links.
         return nlohmann::json(joined.lexically_normal().string());
       }},
      {"dirname", on_one([](const fs::path& p) { return p.parent_path().string(); })},
      {"basename", on_one([](const fs::path& p) { return p.filename().string(); })},
      {"extname", on_one([](const fs::path& p) {
         const auto ext = p.extension().string();
         // The extension includes its dot, so "a.tar.gz" gives "gz". The empty case is kept apart
         // because substr(1) would throw on it.
         return ext.empty() ? ext : ext.substr(1);
       })},
      {"is_absolute", on_one([](const fs::path& p) { return p.is_absolute(); })},
      {"normalize", on_one([](const fs::path& p) { return p.lexically_normal().string(); })},
      {"resolve", on_one([](const fs::path& p) { return fs::absolute(p).lexically_normal().string(); })},
  };
  return operations;
}

}  // namespace cv
