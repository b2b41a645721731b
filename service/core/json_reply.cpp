#include "service/core/json_reply.hpp"

namespace cv::service {

void send_json(httplib::Response& res, const nlohmann::json& body, int status) {
  res.status = status;
  // Replacement instead of an exception: a stray byte in stored text must not turn into a 500.
  res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void send_error(httplib::Response& res, int status, std::string_view code, std::string_view text) {
  send_json(res, {{"error", text}, {"code", code}}, status);
}

}  // namespace cv::service
