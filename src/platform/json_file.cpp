/*
 * Reads and writes JSON files through GLib, turning GLib's errors into results. read_json_object
 * folds read_json_file's outcomes into one object, so a caller can change it and hand it to
 * write_json_file.
 */
#include "src/platform/json_file.hpp"

#include <glib.h>

#include <cerrno>

#include "src/platform/handles.hpp"

namespace cv {

result<std::optional<nlohmann::json>> read_json_file(const std::filesystem::path& file) {
  gchar* text = nullptr;
  gsize length = 0;
  GError* raw = nullptr;
  if (!g_file_get_contents(file.c_str(), &text, &length, &raw)) {
    gerror_ptr error(raw);
    if (g_error_matches(error.get(), G_FILE_ERROR, G_FILE_ERROR_NOENT)) return std::optional<nlohmann::json>();
    return fail(error->message);
  }
  // The buffer belongs to the caller once GLib has filled it; the parsed value copies out of it
  // before it is freed on return.
  gchar_ptr owned(text);
  // The last argument turns parse exceptions off, so an empty or broken file yields a discarded
  // value.
  return std::optional(nlohmann::json::parse(text, text + length, nullptr, false));
}

nlohmann::json read_json_object(const std::filesystem::path& file) {
  auto content = read_json_file(file);
  // A discarded value is not an object either, so the last test covers broken JSON too.
  if (!content || !*content || !(*content)->is_object()) return nlohmann::json::object();
  return std::move(**content);
}

status write_json_file(const std::filesystem::path& file, const nlohmann::json& value) {
  if (g_mkdir_with_parents(file.parent_path().c_str(), 0700) != 0) {
    return fail("cannot create " + file.parent_path().string() + ": " + g_strerror(errno));
  }
  // With the default error handler, dump would throw on invalid UTF-8.
  const std::string text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  GError* raw = nullptr;
  // Settings and keys are nobody else's business: owner-only from the first write.
  constexpr auto replace =
      static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_ONLY_EXISTING);
  if (!g_file_set_contents_full(file.c_str(), text.data(), static_cast<gssize>(text.size()), replace, 0600, &raw)) {
    gerror_ptr error(raw);
    return fail(file.string() + ": " + error->message);
  }
  return ok();
}

}  // namespace cv
