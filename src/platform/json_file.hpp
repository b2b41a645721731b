#pragma once
// Small JSON files that the shell owns: read leniently, replaced atomically.
#include <filesystem>
#include <optional>
#include <nlohmann/json.hpp>

#include "src/common/result.hpp"

namespace cv {

// The file's parsed content: none when the file does not exist, an error text when it
// cannot be read, and a discarded value when it is not JSON.
result<std::optional<nlohmann::json>> read_json_file(const std::filesystem::path& file);

// The file's top-level object; an empty object when the file is missing, unreadable,
// not JSON or not an object, so a damaged file is simply written anew.
nlohmann::json read_json_object(const std::filesystem::path& file);

// Creates the missing folders and replaces the file through a temporary one, so readers
// see either the old or the new content. The file is readable by its owner only. Invalid
// UTF-8 in texts is replaced.
status write_json_file(const std::filesystem::path& file, const nlohmann::json& value);

}  // namespace cv
