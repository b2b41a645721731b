#pragma once
// Strict decoding of command arguments from JSON, and the rejection texts every command
// uses: text only from strings, integers only without a fraction and within range,
// booleans only from true and false.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "src/common/result.hpp"

namespace cv {

// How a JSON value shows up in a decoder's complaint ("string \"3\"", "integer -1").
std::string describe_json(const nlohmann::json& value);

error_text invalid_type(const nlohmann::json& value, std::string_view expected);
error_text invalid_value(const nlohmann::json& value, std::string_view expected);

result<std::string> decode_text(const nlohmann::json& value);
result<std::optional<std::string>> decode_optional_text(const nlohmann::json& value);
result<bool> decode_bool(const nlohmann::json& value);

// Only JSON integers qualify: a float is refused even when it has no fraction (2.0), since
// the parser keeps no record of how the number was written.
template <class Int>
result<Int> decode_integer(const nlohmann::json& value, std::string_view expected) {
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return invalid_value(value, expected);
    return static_cast<Int>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
        n > static_cast<std::int64_t>(std::numeric_limits<Int>::max()))
      return invalid_value(value, expected);
    return static_cast<Int>(n);
  }
  return invalid_type(value, expected);
}

inline result<std::uint32_t> decode_u32(const nlohmann::json& value) {
  return decode_integer<std::uint32_t>(value, "u32");
}
inline result<std::int32_t> decode_i32(const nlohmann::json& value) {
  return decode_integer<std::int32_t>(value, "i32");
}

// The rejection texts of argument decoding.
std::string not_an_object_error(std::string_view command);
std::string missing_key_error(std::string_view command, std::string_view key);
std::string invalid_arg_error(std::string_view command, std::string_view key, std::string_view problem);

}  // namespace cv
