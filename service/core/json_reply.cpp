#include "service/core/json_reply.hpp"

#include <httplib.h>

#include <cstdio>

namespace cv::service {

void send_reply(httplib::Response& res, const Reply& reply) {
  res.status = reply.status();
  for (const auto& [name, value] : reply.headers()) res.set_header(name, value);
  res.set_content(reply.body(), "application/json");
}

void send_internal_error(httplib::Response& res, std::string_view detail) {
  std::fprintf(stderr, "internal error: %.*s\n", static_cast<int>(detail.size()), detail.data());
  send_reply(res, status_refusal(500));
}

}  // namespace cv::service
