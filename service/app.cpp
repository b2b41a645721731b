/*
 * Builds the service in a fixed order and passes requests to the shared answering code. A failure
 * in opening the database or in a start hook ends creation before an App exists.
 */
#include "service/app.hpp"

#include "service/core/answering.hpp"
#include "service/core/health.hpp"
#include "service/core/release_routes.hpp"
#include "service/core/web_routes.hpp"
#include "service/features.hpp"

namespace cv::service {

cv::result<std::unique_ptr<App>> App::create(const Options& opts) {
  auto db = Database::open(opts.db_path, all_schemas());
  if (!db) return cv::fail(db.error());
  for (const auto& feature : features()) {
    if (!feature.start) continue;
    if (auto started = feature.start(*db, opts); !started) return cv::fail(started.error());
  }
  // The database moves into the App here, so a start hook must not keep a reference to the one it
  // was given.
  std::unique_ptr<App> service(new App(opts, std::move(*db)));
  register_health_routes(service->router_, service->database());
  register_release_routes(service->router_, opts.release_dir);
  for (const auto& feature : features()) {
    if (feature.register_routes) feature.register_routes(service->router_, service->services_);
  }
  // Last: it answers every GET that no feature claimed.
  register_web_routes(service->router_, opts.web_dir);
  return service;
}

cv::result<int> App::bind() {
  auto port = http_.bind(opts_.host, opts_.port);
  if (!port) return cv::fail(port.error());
  // Uses the port really bound: opts_.port may be 0, which no request's Host would carry.
  hosts_ = HostCheck(opts_.host, *port);
  return port;
}

HttpAnswer App::answer(const HttpRequest& request) const {
  return answer_request(request, hosts_, router_);
}

}  // namespace cv::service
