#include "service/core/json_reply.hpp"

#include <cstdio>

namespace cv::service {
namespace {

struct FailureWords {
  std::string_view code;
  std::string_view text;
};

FailureWords words_for_status(int status) {
  switch (status) {
    case 400: return {"bad_request", "请求无效"};
    case 401: return {"unauthorized", "未登录或登录已过期"};
    case 403: return {"forbidden", "没有权限"};
    case 404: return {"not_found", "未找到"};
    case 405: return {"method_not_allowed", "不支持的请求方法"};
    case 411: return {"length_required", "请求须注明内容长度"};
    case 413: return {"payload_too_large", "请求内容过大"};
    case 416: return {"range_not_satisfiable", "请求范围无效"};
    case 421: return {"misdirected_request", "请求的主机名无效"};
    case 429: return {"rate_limited", "操作过于频繁，请稍后再试"};
    default: return status >= 500 ? FailureWords{"internal", "服务器内部错误"} : FailureWords{"error", "请求失败"};
  }
}

}  // namespace

std::string json_text(const nlohmann::json& body) {
  // Replacement instead of an exception: a stray byte in stored text must not turn into a 500.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void send_json_text(httplib::Response& res, const std::string& text, int status) {
  res.status = status;
  res.set_content(text, "application/json");
}

void send_json(httplib::Response& res, const nlohmann::json& body, int status) {
  send_json_text(res, json_text(body), status);
}

void send_error(httplib::Response& res, int status, std::string_view code, std::string_view text) {
  send_json(res, {{"error", text}, {"code", code}}, status);
}

void send_status_error(httplib::Response& res, int status) {
  auto words = words_for_status(status);
  send_error(res, status, words.code, words.text);
}

void send_retry_after(httplib::Response& res, std::int64_t seconds) {
  res.set_header("Retry-After", std::to_string(seconds));
  send_json(res,
            {{"error", "操作过于频繁，请 " + std::to_string(seconds) + " 秒后再试"},
             {"code", "rate_limited"},
             {"retryAfter", seconds}},
            429);
}

void send_internal_error(httplib::Response& res, std::string_view detail) {
  std::fprintf(stderr, "internal error: %.*s\n", static_cast<int>(detail.size()), detail.data());
  send_status_error(res, 500);
}

}  // namespace cv::service
