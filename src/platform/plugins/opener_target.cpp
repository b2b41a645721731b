/*
 * Turns an item's path into the file URI of the folder holding it: the text is normalised, its
 * last name dropped, and links are then resolved on disk.
 */
#include "src/platform/plugins/opener_target.hpp"

#include <glib.h>

#include <filesystem>

#include "src/platform/handles.hpp"

namespace cv {

result<std::string> containing_folder_uri(std::string_view path) {
  std::filesystem::path item = std::filesystem::path(path).lexically_normal();
  if (!item.is_absolute()) return fail("path must be absolute: " + std::string(path));
  // "/a/b/" has an empty file name, so this makes it "/a/b" and the next step gives "/a". The root
  // has no parent and stands for itself.
  if (!item.has_filename()) item = item.parent_path();
  const std::filesystem::path named = item.has_relative_path() ? item.parent_path() : item;
  // Links are resolved first, so the folder checked is the folder the URI names.
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::canonical(named, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) return fail("not a folder: " + named.string());
  GError* raw = nullptr;
  std::string uri = take_string(g_filename_to_uri(folder.c_str(), nullptr, &raw));
  gerror_ptr error(raw);
  if (error) return fail(error->message);
  return uri;
}

}  // namespace cv
