#pragma once
// Reading a request's JSON body without exceptions: the body must be one JSON object, and
// each field is decoded by the strict decoders the shell's commands use, so "3" is not a
// number and 1 is not a boolean. Every error text is fit to show to the user.
#include <httplib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "src/common/result.hpp"

namespace cv::service {

cv::result<nlohmann::json> read_json_body(const httplib::Request& req);

// Reads the body and hands it to a feature's decoder (json -> result<T>).
template <class Decode>
auto read_body(const httplib::Request& req, Decode decode) -> decltype(decode(std::declval<const nlohmann::json&>())) {
  auto body = read_json_body(req);
  if (!body) return cv::fail(body.error());
  return decode(*body);
}

// A field that must be present.
cv::result<std::string> text_field(const nlohmann::json& body, std::string_view key);
cv::result<bool> bool_field(const nlohmann::json& body, std::string_view key);
cv::result<std::int64_t> integer_field(const nlohmann::json& body, std::string_view key);

bool has_field(const nlohmann::json& body, std::string_view key);

// A body that cannot be read: 400 with the reader's text.
void send_bad_body(httplib::Response& res, std::string_view problem);

}  // namespace cv::service
