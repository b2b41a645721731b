/*
 * Decodes JSON values into plain types without coercing one type into another, and words the
 * complaint when a value does not fit. Each decoder here returns the value or the error from
 * invalid_type, whose text describes the value through describe_json. The last three functions
 * word the messages that name the command.
 */
#include "src/common/json_args.hpp"

#include <array>
#include <charconv>

namespace cv {
namespace {

using nlohmann::json;

std::string format_float(double value) {
  std::array<char, 32> buffer{};
  // to_chars writes the shortest text that reads back as the same double, whatever the locale; at
  // most 24 characters, so the buffer always suffices.
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  std::string text(buffer.data(), end);
  // A whole number gets ".0" so that it does not read as an integer: 2.0 is written as "2" and
  // becomes "2.0". A point, an exponent, or the n of "inf" and "nan" leaves the text as it is.
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string describe_json(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case json::value_t::string:
      // dump adds the quotes and escapes; the replace handler turns bytes that are not UTF-8 into
      // U+FFFD, where the default handler would throw while an error is being worded.
      return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
    case json::value_t::number_integer:
      return "integer " + std::to_string(value.get<std::int64_t>());
    case json::value_t::number_unsigned:
      return "integer " + std::to_string(value.get<std::uint64_t>());
    case json::value_t::number_float:
      return "floating point " + format_float(value.get<double>());
    case json::value_t::array:
      return "sequence";
    case json::value_t::object:
      return "map";
    default:
      return "byte array";
  }
}

error_text invalid_type(const json& value, std::string_view expected) {
  return fail("invalid type: " + describe_json(value) + ", expected " + std::string(expected));
}

error_text invalid_value(const json& value, std::string_view expected) {
  return fail("invalid value: " + describe_json(value) + ", expected " + std::string(expected));
}

result<std::string> decode_text(const json& value) {
  if (!value.is_string()) return invalid_type(value, "a string");
  return value.get<std::string>();
}

result<std::optional<std::string>> decode_optional_text(const json& value) {
  // The optional is spelled out so that null becomes a success holding nothing, not an error.
  if (value.is_null()) return std::optional<std::string>{};
  if (!value.is_string()) return invalid_type(value, "a string or null");
  return std::optional<std::string>{value.get<std::string>()};
}

result<bool> decode_bool(const json& value) {
  if (!value.is_boolean()) return invalid_type(value, "a boolean");
  return value.get<bool>();
}

std::string not_an_object_error(std::string_view command) {
  return "invalid args for command `" + std::string(command) + "`: expected a JSON object";
}

std::string missing_key_error(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " missing required key " + std::string(key);
}

std::string invalid_arg_error(std::string_view command, std::string_view key, std::string_view problem) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(problem);
}

}  // namespace cv
