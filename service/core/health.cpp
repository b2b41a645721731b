/*
 * Serves one health check under two paths, answering from a real query run under the database
 * lock.
 */
#include "service/core/health.hpp"

#include "service/core/json_reply.hpp"

namespace cv::service {

void register_health_routes(Router& router, Database& db) {
  // Holds the database by reference, so it must outlive the router's handlers.
  auto healthy = [&db](const Call&) {
    auto read =
        db.with([](Connection& conn) { return conn.value<std::int64_t>("SELECT count(*) FROM schema_version"); });
    if (!read) return internal_error("health: the database does not answer: " + read.error());
    return json_answer(Reply::ok());
  };
  router.plain_get("/api/health", healthy);
  router.plain_get("/healthz", healthy);
}

}  // namespace cv::service
