#include "src/platform/plugins/http_args.hpp"

#include <algorithm>
#include <string_view>

#include "src/platform/commands/arg_reader.hpp"

namespace cv {
namespace {

using nlohmann::json;

// The characters of an HTTP token (method and header names).
bool is_token(std::string_view text) {
  constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::ranges::all_of(text, [&](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           extra.find(c) != std::string_view::npos;
  });
}

// A header value may not end the header line early.
bool is_field_value(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

// Quoted for an error text; a page's bytes need not be UTF-8.
std::string json_quoted(const std::string& text) { return json(text).dump(-1, ' ', false, json::error_handler_t::replace); }

constexpr double max_timeout_ms = 2147483647;

result<std::string> decode_string(const json& value) {
  if (!value.is_string()) return fail("expected a string");
  return value.get<std::string>();
}

result<std::string> decode_method(const json& value) {
  auto method = decode_string(value);
  if (method && !is_token(*method)) return fail("bad method " + json_quoted(*method));
  return method;
}

result<HttpHeaders> decode_headers(const json& list) {
  constexpr const char* not_pairs = "expected a list of [name, value] pairs";
  if (!list.is_array()) return fail(not_pairs);
  HttpHeaders headers;
  for (const auto& pair : list) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) return fail(not_pairs);
    auto name = pair[0].get<std::string>();
    auto value = pair[1].get<std::string>();
    if (!is_token(name)) return fail("bad header name " + json_quoted(name));
    if (!is_field_value(value)) return fail("bad value of header " + name);
    headers.emplace_back(std::move(name), std::move(value));
  }
  return headers;
}

result<std::optional<std::string>> decode_body(const json& value) {
  if (value.is_null()) return std::optional<std::string>{};
  if (!value.is_string()) return fail("expected a string or null");
  return std::optional<std::string>{value.get<std::string>()};
}

result<std::optional<std::chrono::milliseconds>> decode_timeout(const json& value) {
  if (value.is_null()) return std::optional<std::chrono::milliseconds>{};
  if (!value.is_number_integer() || value.get<double>() < 0 || value.get<double>() > max_timeout_ms)
    return fail("expected a number of milliseconds or null");
  return std::optional{std::chrono::milliseconds(value.get<long long>())};
}

}  // namespace

result<HttpRequestSpec> decode_fetch_args(const json* args) {
  ArgReader r("http.fetch", args);
  return r.finish(HttpRequestSpec{r.required("url", decode_string), r.required("method", decode_method),
                                  r.optional("headers", decode_headers), r.optional("body", decode_body),
                                  r.optional("connectTimeout", decode_timeout)});
}

}  // namespace cv
