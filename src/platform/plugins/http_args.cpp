#include "src/platform/plugins/http_args.hpp"

#include <algorithm>
#include <string_view>

#include "src/common/json_args.hpp"

namespace cv {
namespace {

// The characters of an HTTP token (method and header names).
bool is_token(std::string_view text) {
  constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::ranges::all_of(text, [&](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           extra.find(c) != std::string_view::npos;
  });
}

constexpr double max_timeout_ms = 2147483647;

// A header value may not end the header line early.
bool is_field_value(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

constexpr std::string_view kCommand = "http.fetch";

error_text invalid(const char* key, const std::string& why) { return fail(invalid_arg_error(kCommand, key, why)); }

result<HttpHeaders> decode_headers(const nlohmann::json& list) {
  if (!list.is_array()) return invalid("headers", "expected a list of [name, value] pairs");
  HttpHeaders headers;
  for (const auto& pair : list) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
      return invalid("headers", "expected a list of [name, value] pairs");
    auto name = pair[0].get<std::string>();
    auto value = pair[1].get<std::string>();
    if (!is_token(name)) return invalid("headers", "bad header name " + nlohmann::json(name).dump());
    if (!is_field_value(value)) return invalid("headers", "bad value of header " + name);
    headers.emplace_back(std::move(name), std::move(value));
  }
  return headers;
}

}  // namespace

result<HttpRequestSpec> decode_fetch_args(const nlohmann::json& args) {
  if (!args.is_object()) return fail(not_an_object_error(kCommand));
  for (const char* key : {"url", "method"}) {
    if (!args.contains(key)) return fail(missing_key_error(kCommand, key));
    if (!args[key].is_string()) return invalid(key, "expected a string");
  }
  HttpRequestSpec spec{args["url"].get<std::string>(), args["method"].get<std::string>(), {}, std::nullopt, std::nullopt};
  if (!is_token(spec.method)) return invalid("method", "bad method " + nlohmann::json(spec.method).dump());

  auto headers = decode_headers(args.value("headers", nlohmann::json::array()));
  if (!headers) return fail(headers.error());
  spec.headers = std::move(*headers);

  const auto body = args.value("body", nlohmann::json());
  if (!body.is_null() && !body.is_string()) return invalid("body", "expected a string or null");
  if (body.is_string()) spec.body = body.get<std::string>();

  const auto timeout = args.value("connectTimeout", nlohmann::json());
  if (timeout.is_null()) return spec;
  if (!timeout.is_number_integer() || timeout.get<double>() < 0 || timeout.get<double>() > max_timeout_ms)
    return invalid("connectTimeout", "expected a number of milliseconds or null");
  spec.connect_timeout = std::chrono::milliseconds(timeout.get<long long>());
  return spec;
}

}  // namespace cv
