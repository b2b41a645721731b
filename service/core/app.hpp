#pragma once
// The whole service: its database, its server and every feature's routes.
#include <memory>

#include "service/core/database.hpp"
#include "service/core/options.hpp"
#include "service/core/server.hpp"

namespace cv::service {

class App {
 public:
  // Opens and migrates the database, then registers the routes; binds nothing yet.
  static cv::result<std::unique_ptr<App>> create(const Options& opts);

  // Binds the configured address; answers the real port.
  cv::result<int> bind() { return http_.bind(opts_.host, opts_.port); }
  bool run() { return http_.run(); }
  void stop() { http_.stop(); }
  bool running() const { return http_.running(); }

 private:
  App(Options opts, Database db) : opts_(std::move(opts)), db_(std::move(db)) {}

  Options opts_;
  Database db_;
  Server http_;
};

}  // namespace cv::service
