#pragma once
// A reply as the answer the transport sends: the router's replies, and the service's own
// refusals.
#include <string_view>

#include "service/core/exchange.hpp"
#include "service/core/reply.hpp"

namespace cv::service {

HttpAnswer json_answer(const Reply& reply);

// A failure the caller cannot fix: the detail goes to the log, the answer is a plain 500.
HttpAnswer internal_error(std::string_view detail);

}  // namespace cv::service
