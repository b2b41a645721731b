#pragma once
// The one way handlers answer: JSON bodies, and failures as {"error": text, "code": machine code}.
#include <httplib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace cv::service {

void send_json(httplib::Response& res, const nlohmann::json& body, int status = 200);

// JSON text as json_text made it, e.g. an answer kept between requests.
void send_json_text(httplib::Response& res, const std::string& text, int status = 200);
std::string json_text(const nlohmann::json& body);

void send_error(httplib::Response& res, int status, std::string_view code, std::string_view text);

// The status with its standard code and text ("unauthorized", "未登录或登录已过期" for 401).
void send_status_error(httplib::Response& res, int status);

// 429 with the wait in seconds, in the header and the body ({error, code, retryAfter}).
void send_retry_after(httplib::Response& res, std::int64_t seconds);

// A failure the caller cannot fix: the detail goes to the log, the answer is a plain 500.
void send_internal_error(httplib::Response& res, std::string_view detail);

}  // namespace cv::service
