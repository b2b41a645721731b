/*
 * Builds the service's JSON replies and refusals. A refusal carries a status, a code and a text
 * for the user, with optional extra fields; turning it into a Reply merges these into one object
 * and serialises it. The body is held as shared constant text, so a reply can also be made around
 * text that already exists.
 */
#include "service/core/reply.hpp"

#include <string_view>

#include "service/core/errors.hpp"

namespace cv::service {
namespace {

struct StatusWords {
  std::string_view code;
  std::string_view text;
};

StatusWords words_for_status(int status) {
  switch (status) {
    case 400:
      return {errors::bad_request, "请求无效"};
    case 401:
      return {errors::unauthorized, "未登录或登录已过期"};
    case 403:
      return {errors::forbidden, "没有权限"};
    case 404:
      return {errors::not_found, "未找到"};
    case 405:
      return {errors::method_not_allowed, "不支持的请求方法"};
    case 411:
      return {errors::length_required, "请求须注明内容长度"};
    case 413:
      return {errors::payload_too_large, "请求内容过大"};
    case 414:
      return {errors::uri_too_long, "请求地址过长"};
    case 415:
      return {errors::unsupported_media_type, "请求内容须为 JSON"};
    case 416:
      return {errors::range_not_satisfiable, "请求范围无效"};
    case 421:
      return {errors::misdirected_request, "请求的主机名无效"};
    case 429:
      return {errors::rate_limited, "操作过于频繁，请稍后再试"};
    case 431:
      return {errors::headers_too_large, "请求头过大"};
    case 503:
      return {errors::unavailable, "服务暂时不可用，请稍后再试"};
    default:
      // Statuses not listed still get an answer: 502 reads as an internal error, 418 as a plain
      // failure.
      return status >= 500 ? StatusWords{errors::internal, "服务器内部错误"} : StatusWords{errors::failed, "请求失败"};
  }
}

}  // namespace

nlohmann::json Refusal::body() const {
  // Extra fields go in first, so "error" and "code" overwrite any of the same name. An extra that
  // is not an object is left out.
  nlohmann::json out = extra.is_object() ? extra : nlohmann::json::object();
  out["error"] = text;
  out["code"] = code;
  return out;
}

Refusal status_refusal(int status) {
  auto words = words_for_status(status);
  return {status, std::string(words.code), std::string(words.text)};
}

Refusal bad_input(std::string text) {
  return {400, std::string(errors::bad_request), std::move(text)};
}

// retry_after(30) puts 30 in the text and in "retryAfter", from which the Reply constructor makes
// a Retry-After header of "30".
Refusal retry_after(std::int64_t seconds) {
  return {429,
          std::string(errors::rate_limited),
          "操作过于频繁，请 " + std::to_string(seconds) + " 秒后再试",
          {{"retryAfter", seconds}}};
}

std::string json_text(const nlohmann::json& body) {
  // Compact output; invalid UTF-8 is replaced with U+FFFD, where the library's default would
  // throw.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Reply::Reply(const nlohmann::json& body, int status)
    : status_(status), body_(std::make_shared<const std::string>(json_text(body))) {}

Reply::Reply(const Refusal& refusal) : Reply(refusal.body(), refusal.status) {
  // The header is added only for an integer; a refusal without extras finds nothing here and gets
  // no header.
  if (auto wait = refusal.extra.find("retryAfter"); wait != refusal.extra.end() && wait->is_number_integer()) {
    headers_.emplace_back("Retry-After", std::to_string(wait->get<std::int64_t>()));
  }
}

Reply Reply::kept(std::shared_ptr<const std::string> text, std::string content_encoding) {
  Reply reply(std::move(text), 200);
  // Sent even when the text is not encoded, so that caches keep the plain and compressed forms
  // apart.
  reply.headers_.emplace_back("Vary", "Accept-Encoding");
  if (!content_encoding.empty()) reply.headers_.emplace_back("Content-Encoding", std::move(content_encoding));
  return reply;
}

Reply Reply::ok() {
  return Reply({{"ok", true}});
}

// Callable only on a temporary or a moved reply. It returns a reference to that same object, so
// the result must be used or stored before the temporary ends.
Reply&& Reply::with_header(std::string name, std::string value) && {
  headers_.emplace_back(std::move(name), std::move(value));
  return std::move(*this);
}

}  // namespace cv::service
