#pragma once
// The one way handlers answer: JSON bodies, and failures as {"error": text, "code": machine code}.
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string_view>

namespace cv::service {

void send_json(httplib::Response& res, const nlohmann::json& body, int status = 200);

void send_error(httplib::Response& res, int status, std::string_view code, std::string_view text);

}  // namespace cv::service
