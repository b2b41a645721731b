#pragma once
// The whole service, the composition root: its database, its server and every feature.
#include <memory>

#include "service/core/capacity.hpp"
#include "service/core/database.hpp"
#include "service/core/event_hub.hpp"
#include "service/core/options.hpp"
#include "service/core/outbox.hpp"
#include "service/core/router.hpp"
#include "service/core/server.hpp"
#include "service/core/services.hpp"
#include "service/core/sessions.hpp"

namespace cv::service {

class App {
 public:
  // Opens and migrates the database, runs the features' start hooks (seeds), then registers
  // the routes; binds nothing yet.
  static cv::result<std::unique_ptr<App>> create(const Options& opts);

  // Binds the configured address; answers the real port.
  cv::result<int> bind() { return http_.bind(opts_.host, opts_.port); }
  bool run() { return http_.run(); }
  // The hub ends every open stream first: the server waits for running handlers, and a
  // stream's handler runs until its stream ends.
  void stop() {
    hub_.stop();
    http_.stop();
  }
  bool running() const { return http_.running(); }

  // For tests and tools that read what the service wrote (the outbox, for one).
  Database& database() { return db_; }
  EventHub& hub() { return hub_; }
  Clock& clock() { return clock_; }

 private:
  App(Options opts, Database db) : opts_(std::move(opts)), db_(std::move(db)) {}

  Options opts_;
  Database db_;
  Clock clock_;
  Sessions sessions_{db_, clock_};
  Outbox outbox_{db_};
  EventHub hub_{max_event_streams, stream_queue_limit};
  UserEvents user_events_;
  Services services_{db_, sessions_, hub_, outbox_, user_events_, clock_};
  // Declared last, so the server's workers stop before anything they use goes away.
  Server http_;
  Router router_{http_.routes(), sessions_};
};

}  // namespace cv::service
