/*
 * Turns a request's body and query into typed values without throwing: body problems come back as
 * error texts, while query readers fall back to a default or to nothing. read_json_body vets the
 * whole body first; each field reader then decodes one key of that object through a shared lookup.
 * No state is kept between calls.
 */
#include "service/core/request.hpp"

#include <algorithm>
#include <charconv>

#include "service/core/clock.hpp"
#include "src/common/json_args.hpp"

namespace cv::service {
namespace {

using nlohmann::json;

// Names the key in either error. A key present with null counts as found, so the decoder judges
// it.
template <class Decode>
auto field(const json& body, std::string_view key, Decode decode) -> decltype(decode(body)) {
  auto found = body.find(key);
  if (found == body.end()) return cv::fail("缺少参数 " + std::string(key));
  auto value = decode(*found);
  if (!value) return cv::fail("参数 " + std::string(key) + " 无效（" + value.error() + "）");
  return value;
}

}  // namespace

cv::result<json> read_json_body(const Call& call) {
  // Deeper values are dropped as they are read and the body refused: the parser is iterative,
  // but writing a value back to text, comparing or copying it recurses once per level.
  bool too_deep = false;
  // The outermost value opens at depth 0, so with a limit of 64 the depths 0 to 63 pass and a 65th
  // nested level sets the flag.
  const json::parser_callback_t depth_guard = [&too_deep](int depth, json::parse_event_t event, json&) {
    const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    if (opens && depth >= max_json_depth) too_deep = true;
    return !too_deep;
  };
  // No exceptions: a parse failure comes back as a discarded value.
  json body = json::parse(call.body(), depth_guard, false);
  // Tested before is_discarded, because rejected values are discarded too and would be reported as
  // invalid JSON.
  if (too_deep) return cv::fail("请求内容嵌套过深（上限 " + std::to_string(max_json_depth) + " 层）");
  if (body.is_discarded()) return cv::fail("请求内容不是有效的 JSON");
  if (!body.is_object()) return cv::fail("请求内容须为 JSON 对象");
  return body;
}

std::string_view trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  // For "  a b " first is 2 and the last kept index is 4, so 3 characters remain. The view points
  // into the caller's text.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

cv::result<std::string> text_field(const json& body, std::string_view key) {
  return field(body, key, cv::decode_text);
}

cv::result<std::string> trimmed_text_field(const json& body, std::string_view key) {
  auto text = text_field(body, key);
  if (!text) return text;
  // Copied because trim returns a view into the local text. A field of blanks gives an empty
  // string, not an error.
  return std::string(trim(*text));
}

cv::result<bool> bool_field(const json& body, std::string_view key) {
  return field(body, key, cv::decode_bool);
}

cv::result<std::int64_t> integer_field(const json& body, std::string_view key) {
  return field(body, key, [](const json& value) { return cv::decode_integer<std::int64_t>(value, "an integer"); });
}

cv::result<std::int64_t> id_field(const json& body, std::string_view key) {
  return field(body, key, [](const json& value) -> cv::result<std::int64_t> {
    const std::string* text = value.get_ptr<const std::string*>();
    std::int64_t id = 0;
    // The largest 18-digit id, 999999999999999999, fits a signed 64-bit integer, so the conversion
    // below cannot overflow.
    if (!text || text->empty() || text->size() > 18 || text->find_first_not_of("0123456789") != std::string::npos) {
      return cv::fail("须为数字组成的文本");
    }
    std::from_chars(text->data(), text->data() + text->size(), id);
    return id;
  });
}

bool has_field(const json& body, std::string_view key) {
  return body.contains(key);
}

int int_param(const Call& call, std::string_view name, int otherwise, int lo, int hi) {
  auto text = call.query(name);
  if (!text) return otherwise;
  int value = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // "12x", "+5" and a number too large for int all give the default, which is itself not clamped.
  if (error != std::errc{} || end != text->data() + text->size()) return otherwise;
  return std::clamp(value, lo, hi);
}

bool flag_param(const Call& call, std::string_view name, bool otherwise) {
  auto text = call.query(name);
  if (!text) return otherwise;
  if (*text == "1" || *text == "true") return true;
  if (*text == "0" || *text == "false") return false;
  return otherwise;
}

std::optional<std::int64_t> time_param(const Call& call, std::string_view name) {
  auto text = call.query(name);
  if (!text) return std::nullopt;
  return parse_iso_utc_millis(*text);
}

}  // namespace cv::service
