/*
 * Labels a file by its name alone, never by its content. The name is cut to its extension in lower
 * case, which is looked up in a fixed table; the header form then adds a charset to text types.
 */
#include "src/common/media_types.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace cv {
namespace {

constexpr std::string_view unknown_type = "application/octet-stream";

// Suffixes must be lower case with their dot, as lower_extension returns them, or they never
// match. Keep the count equal to the entries: a spare empty pair would match names without an
// extension and label them with an empty type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 21> media_types{{
    {".html", "text/html"},        {".js", "text/javascript"},
    {".mjs", "text/javascript"},   {".css", "text/css"},
    {".txt", "text/plain"},        {".json", "application/json"},
    {".map", "application/json"},  {".webmanifest", "application/manifest+json"},
    {".wasm", "application/wasm"}, {".png", "image/png"},
    {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},         {".webp", "image/webp"},
    {".avif", "image/avif"},       {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},      {".woff2", "font/woff2"},
    {".woff", "font/woff"},        {".ttf", "font/ttf"},
    {".mp3", "audio/mpeg"},
}};

std::string lower_extension(std::string_view name) {
  // Without a slash, npos + 1 wraps to 0 and the whole name is kept. Cutting to the last segment
  // first keeps a directory's dot from counting: "v1.2/readme" has no extension.
  const std::string_view segment = name.substr(name.find_last_of('/') + 1);
  const size_t dot = segment.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(segment.substr(dot));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

// The returned view points at string literals, so it stays valid after the call.
std::string_view media_type_for_name(std::string_view name) {
  const std::string ext = lower_extension(name);
  for (const auto& [suffix, type] : media_types) {
    if (ext == suffix) return type;
  }
  return unknown_type;
}

std::string content_type_for_name(std::string_view name) {
  const std::string_view type = media_type_for_name(name);
  if (type.starts_with("text/")) return std::string(type) + "; charset=utf-8";
  return std::string(type);
}

}  // namespace cv
