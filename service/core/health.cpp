#include "service/core/health.hpp"

#include "service/core/json_reply.hpp"

namespace cv::service {

void register_health_routes(httplib::Server& routes, Database& db) {
  auto healthy = [&db](const httplib::Request&, httplib::Response& res) {
    auto read =
        db.with([](Connection& conn) { return conn.value<std::int64_t>("SELECT count(*) FROM schema_version"); });
    if (!read) return send_internal_error(res, "health: the database does not answer: " + read.error());
    send_reply(res, Reply::ok());
  };
  routes.Get("/api/health", healthy);
  routes.Get("/healthz", healthy);
}

}  // namespace cv::service
