#include "src/platform/json_file.hpp"

#include <glib.h>

#include <cerrno>

#include "src/platform/handles.hpp"

namespace cv {

nlohmann::json read_json_object(const std::filesystem::path& file) {
  gchar* text = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(file.c_str(), &text, &length, nullptr)) return nlohmann::json::object();
  gchar_ptr owned(text);
  nlohmann::json value = nlohmann::json::parse(text, text + length, nullptr, false);
  return value.is_object() ? value : nlohmann::json::object();
}

status write_json_file(const std::filesystem::path& file, const nlohmann::json& value) {
  if (g_mkdir_with_parents(file.parent_path().c_str(), 0700) != 0) {
    return fail("cannot create " + file.parent_path().string() + ": " + g_strerror(errno));
  }
  const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  GError* raw = nullptr;
  if (!g_file_set_contents(file.c_str(), text.data(), static_cast<gssize>(text.size()), &raw)) {
    gerror_ptr error(raw);
    return fail(file.string() + ": " + error->message);
  }
  return ok();
}

}  // namespace cv
