/*
 * Builds the transport's answer from a Reply's status, headers and body, adding the JSON content
 * type last; internal errors are logged and take the same path.
 */
#include "service/core/json_reply.hpp"

#include <cstdio>

namespace cv::service {

HttpAnswer json_answer(const Reply& reply) {
  HttpAnswer answer{reply.status(), reply.headers(), reply.body(), std::nullopt};
  answer.headers.emplace_back("Content-Type", "application/json");
  return answer;
}

HttpAnswer internal_error(std::string_view detail) {
  std::fprintf(stderr, "internal error: %.*s\n", static_cast<int>(detail.size()), detail.data());
  return json_answer(status_refusal(500));
}

}  // namespace cv::service
