#pragma once
// Text as a JSON string literal, which is also a valid script string literal: the safe way
// to put any text into a message or a script. Bytes that are not UTF-8 become U+FFFD.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cv {

inline std::string json_quoted(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace cv
