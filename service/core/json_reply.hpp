#pragma once
// Writing an answer onto the transport's response: the router's replies, and the answers of
// the server's own hooks.
#include <string_view>

#include "service/core/reply.hpp"

namespace httplib {
struct Response;
}

namespace cv::service {

void send_reply(httplib::Response& res, const Reply& reply);

// A failure the caller cannot fix: the detail goes to the log, the answer is a plain 500.
void send_internal_error(httplib::Response& res, std::string_view detail);

}  // namespace cv::service
