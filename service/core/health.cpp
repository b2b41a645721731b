#include "service/core/health.hpp"

#include "service/core/json_reply.hpp"

namespace cv::service {

void register_health_routes(httplib::Server& routes) {
  auto healthy = [](const httplib::Request&, httplib::Response& res) { send_reply(res, Reply::ok()); };
  routes.Get("/api/health", healthy);
  routes.Get("/healthz", healthy);
}

}  // namespace cv::service
