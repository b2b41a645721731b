#include "service/core/request.hpp"

#include "service/core/json_reply.hpp"
#include "src/common/json_args.hpp"

namespace cv::service {
namespace {

using nlohmann::json;

template <class Decode>
auto field(const json& body, std::string_view key, Decode decode) -> decltype(decode(body)) {
  auto found = body.find(key);
  if (found == body.end()) return cv::fail("缺少参数 " + std::string(key));
  auto value = decode(*found);
  if (!value) return cv::fail("参数 " + std::string(key) + " 无效（" + value.error() + "）");
  return value;
}

}  // namespace

cv::result<json> read_json_body(const httplib::Request& req) {
  // No exceptions: a parse failure comes back as a discarded value.
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded()) return cv::fail("请求内容不是有效的 JSON");
  if (!body.is_object()) return cv::fail("请求内容须为 JSON 对象");
  return body;
}

cv::result<std::string> text_field(const json& body, std::string_view key) { return field(body, key, cv::decode_text); }

cv::result<bool> bool_field(const json& body, std::string_view key) { return field(body, key, cv::decode_bool); }

cv::result<std::int64_t> integer_field(const json& body, std::string_view key) {
  return field(body, key, [](const json& value) { return cv::decode_integer<std::int64_t>(value, "an integer"); });
}

bool has_field(const json& body, std::string_view key) { return body.contains(key); }

void send_bad_body(httplib::Response& res, std::string_view problem) { send_error(res, 400, "bad_request", problem); }

}  // namespace cv::service
