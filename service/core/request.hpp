#pragma once
// Reading a request without exceptions. The body must be one JSON object, and each field is
// decoded by the strict decoders the shell's commands use, so "3" is not a number and 1 is not
// a boolean; ids are the exception, text on the wire as they go out. Every error text is fit
// to show to the user.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "service/core/call.hpp"
#include "src/common/result.hpp"

namespace cv::service {

// Far deeper than any page's settings or commands nest.
constexpr int max_json_depth = 64;

cv::result<nlohmann::json> read_json_body(const Call& call);

// Reads the body and hands it to a feature's decoder (json -> result<T>).
template <class Decode>
auto read_body(const Call& call, Decode decode) -> decltype(decode(std::declval<const nlohmann::json&>())) {
  auto body = read_json_body(call);
  if (!body) return cv::fail(body.error());
  return decode(*body);
}

// Blanks (space, tab, line breaks) cut from both ends.
std::string_view trim(std::string_view text);

// Fields that must be present.
cv::result<std::string> text_field(const nlohmann::json& body, std::string_view key);
cv::result<std::string> trimmed_text_field(const nlohmann::json& body, std::string_view key);
cv::result<bool> bool_field(const nlohmann::json& body, std::string_view key);
cv::result<std::int64_t> integer_field(const nlohmann::json& body, std::string_view key);
// An id as the service writes it: decimal digits in a string.
cv::result<std::int64_t> id_field(const nlohmann::json& body, std::string_view key);

bool has_field(const nlohmann::json& body, std::string_view key);

// A field that may be absent; present, it must decode with `read` (one of the readers above).
template <class Read>
auto optional_field(const nlohmann::json& body, std::string_view key, Read read)
    -> cv::result<std::optional<typename decltype(read(body, key))::value_type>> {
  using T = typename decltype(read(body, key))::value_type;
  if (!has_field(body, key)) return std::optional<T>{};
  auto value = read(body, key);
  if (!value) return cv::fail(value.error());
  return std::optional<T>{std::move(*value)};
}

// The first failure among decoded fields, in the order given.
template <class... Results>
std::optional<std::string> first_error(const Results&... results) {
  std::optional<std::string> found;
  ((found = found ? found : (results ? std::nullopt : std::optional<std::string>(results.error()))), ...);
  return found;
}

// Query readers: an absent or unreadable value gives the default; a number is held to [lo, hi].
int int_param(const Call& call, std::string_view name, int otherwise, int lo, int hi);
// "1" or "true" is on, "0" or "false" off.
bool flag_param(const Call& call, std::string_view name, bool otherwise);
// A time as answers write it (ISO 8601 UTC), in Unix milliseconds.
std::optional<std::int64_t> time_param(const Call& call, std::string_view name);

}  // namespace cv::service
