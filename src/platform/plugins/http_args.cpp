/*
 * Turns a page's JSON request into an HttpRequestSpec, or into an error that says what was wrong.
 * One decoder per field checks the JSON type before the value, and decode_fetch_args hands these
 * decoders to the argument reader. The first broken rule in a field fails that field; nothing is
 * repaired or dropped silently.
 */
#include "src/platform/plugins/http_args.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "src/common/json_quoted.hpp"
#include "src/platform/commands/arg_reader.hpp"
#include "src/platform/handles.hpp"

namespace cv {
namespace {

using nlohmann::json;

// The characters of an HTTP token (method and header names).
bool is_token(std::string_view text) {
  constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
  // The emptiness test is needed because all_of is true for an empty text.
  return !text.empty() && std::ranges::all_of(text, [&](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           extra.find(c) != std::string_view::npos;
  });
}

// A header value may not end the header line early.
bool is_field_value(std::string_view text) {
  // The length is given because the set contains a NUL, at which a view made from the bare literal
  // would end.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

constexpr double max_timeout_ms = 2147483647;

// Sizes are compared first, so the comparison stays inside both views, which need not end in NUL.
// Only ASCII letters are folded, whatever the locale.
bool same_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && g_ascii_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool starts_with_letters(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && same_letters(text.substr(0, prefix.size()), prefix);
}

// Methods a browser's fetch never sends: they would turn the connection into a tunnel or
// echo the request (credentials included) back to the page.
bool is_forbidden_method(std::string_view method) {
  // Letter case is ignored, so "trace" is refused like "TRACE".
  return std::ranges::any_of(std::array<std::string_view, 3>{"CONNECT", "TRACE", "TRACK"},
                             [&](std::string_view name) { return same_letters(method, name); });
}

// The request headers a browser's fetch forbids: the client sets them itself (framing,
// cookies from its own jar, origin and referrer), and a page setting them could smuggle
// requests or speak for another origin.
constexpr std::array<std::string_view, 21> kForbiddenHeaders{"Accept-Charset",
                                                             "Accept-Encoding",
                                                             "Access-Control-Request-Headers",
                                                             "Access-Control-Request-Method",
                                                             "Connection",
                                                             "Content-Length",
                                                             "Cookie",
                                                             "Cookie2",
                                                             "Date",
                                                             "DNT",
                                                             "Expect",
                                                             "Host",
                                                             "Keep-Alive",
                                                             "Origin",
                                                             "Referer",
                                                             "Set-Cookie",
                                                             "TE",
                                                             "Trailer",
                                                             "Transfer-Encoding",
                                                             "Upgrade",
                                                             "Via"};

// The method-override headers are forbidden only when they name a forbidden method.
bool overrides_to_forbidden_method(std::string_view name, std::string_view value) {
  constexpr std::array<std::string_view, 3> overrides{"X-HTTP-Method", "X-HTTP-Method-Override", "X-Method-Override"};
  if (!std::ranges::any_of(overrides, [&](std::string_view header) { return same_letters(name, header); }))
    return false;
  // The value is read as a comma-separated list. For "GET, trace" the first item is "GET", the
  // next start is 4, and " trace" is trimmed to "trace", which is forbidden.
  for (std::size_t start = 0; start <= value.size();) {
    // Without a further comma the end is clipped to the size, so the next start lies past it and
    // the loop stops.
    const std::size_t end = std::min(value.find(',', start), value.size());
    std::string_view method = value.substr(start, end - start);
    while (!method.empty() && (method.front() == ' ' || method.front() == '\t')) method.remove_prefix(1);
    while (!method.empty() && (method.back() == ' ' || method.back() == '\t')) method.remove_suffix(1);
    if (is_forbidden_method(method)) return true;
    start = end + 1;
  }
  return false;
}

// The value matters only for the method-override headers; the listed names and the two prefixes
// are refused with any value.
bool is_forbidden_header(std::string_view name, std::string_view value) {
  return std::ranges::any_of(kForbiddenHeaders,
                             [&](std::string_view forbidden) { return same_letters(name, forbidden); }) ||
         starts_with_letters(name, "Proxy-") || starts_with_letters(name, "Sec-") ||
         overrides_to_forbidden_method(name, value);
}

// The equals sign is left out on purpose: padding is cut off before this test, so one found
// earlier in the text is an error.
bool is_base64_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Padded standard base64 only: GLib's decoder skips anything else, which would let a
// damaged body through as different bytes.
std::optional<std::string> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // "QQ==" has padding 2, "QQ" passes, and the result is the one byte "A". "Q===" also counts as
  // padding 2, but the remaining "Q=" fails the character test.
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  if (!std::ranges::all_of(text.substr(0, text.size() - padding), is_base64_char)) return std::nullopt;
  // Empty text is a valid body of no bytes and needs no decoding.
  if (text.empty()) return std::string();
  gsize size = 0;
  // The decoder wants a C string, which a view does not promise, hence the copy. Its buffer is
  // newly allocated and owned by the handle; the bytes are then copied by count, since they may
  // include NUL.
  const gchar_ptr bytes(reinterpret_cast<gchar*>(g_base64_decode(std::string(text).c_str(), &size)));
  return std::string(bytes.get(), size);
}

result<std::string> decode_string(const json& value) {
  if (!value.is_string()) return fail("expected a string");
  return value.get<std::string>();
}

result<std::string> decode_method(const json& value) {
  auto method = decode_string(value);
  // The token test comes first and quotes the text it refuses, so the next message can show the
  // method as it stands. A failed decode skips both tests and is returned with its own error.
  if (method && !is_token(*method)) return fail("bad method " + json_quoted(*method));
  if (method && is_forbidden_method(*method)) return fail("method " + *method + " may not be used by a page");
  return method;
}

// One bad pair fails the whole list. Accepted pairs keep their order, and repeated names are kept
// as separate entries.
result<HttpHeaders> decode_headers(const json& list) {
  constexpr const char* not_pairs = "expected a list of [name, value] pairs";
  if (!list.is_array()) return fail(not_pairs);
  HttpHeaders headers;
  for (const auto& pair : list) {
    // The size is tested before the elements are read, so a short pair is never indexed past its
    // end.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) return fail(not_pairs);
    auto name = pair[0].get<std::string>();
    auto value = pair[1].get<std::string>();
    // Later messages use the name unquoted, so it must have passed this test before them.
    if (!is_token(name)) return fail("bad header name " + json_quoted(name));
    if (!is_field_value(value)) return fail("bad value of header " + name);
    if (is_forbidden_header(name, value)) return fail("header " + name + " may not be set by a page");
    headers.emplace_back(std::move(name), std::move(value));
  }
  return headers;
}

// Null means no body, while an empty string means a body of no bytes; the two stay distinct in the
// result.
result<std::optional<std::string>> decode_body(const json& value) {
  if (value.is_null()) return std::optional<std::string>{};
  // A value that is not a string takes the same path as damaged base64 and gets the same message.
  auto bytes = value.is_string() ? decode_base64(value.get_ref<const std::string&>()) : std::nullopt;
  if (!bytes) return fail("expected base64 text or null");
  return bytes;
}

result<std::optional<std::chrono::milliseconds>> decode_timeout(const json& value) {
  if (value.is_null()) return std::optional<std::chrono::milliseconds>{};
  // Comparing as double keeps an integer too large for long long from wrapping into the range.
  // Zero is accepted, but a fraction such as 1.5 is refused because it is not an integer.
  if (!value.is_number_integer() || value.get<double>() < 0 || value.get<double>() > max_timeout_ms)
    return fail("expected a number of milliseconds or null");
  return std::optional{std::chrono::milliseconds(value.get<long long>())};
}

}  // namespace

// Only url and method are required. The url is checked just for being a string here; the
// http.fetch command passes the scope check to the client along with the decoded request.
result<HttpRequestSpec> decode_fetch_args(const json* args) {
  ArgReader r("http.fetch", args);
  // The values are positional, so their order must match the fields of HttpRequestSpec. Braces
  // also fix the evaluation order, so the arguments are read from left to right.
  return r.finish(HttpRequestSpec{r.required("url", decode_string), r.required("method", decode_method),
                                  r.optional("headers", decode_headers), r.optional("body", decode_body),
                                  r.optional("connectTimeout", decode_timeout)});
}

}  // namespace cv
