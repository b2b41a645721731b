#include "service/core/app.hpp"

#include "service/core/health.hpp"
#include "service/core/web_routes.hpp"

namespace cv::service {

cv::result<std::unique_ptr<App>> App::create(const Options& opts) {
  auto db = Database::open(opts.db_path);
  if (!db) return cv::fail(db.error());
  std::unique_ptr<App> service(new App(opts, std::move(*db)));
  httplib::Server& routes = service->http_.routes();
  register_health_routes(routes);
  // Last: it answers every GET that no feature claimed.
  register_web_routes(routes, opts.web_dir);
  return service;
}

}  // namespace cv::service
