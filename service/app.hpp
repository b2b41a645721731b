#pragma once
// The whole service, the composition root: its database, its server and every feature.
#include <memory>

#include "service/core/capacity.hpp"
#include "service/core/database.hpp"
#include "service/core/event_hub.hpp"
#include "service/core/exchange.hpp"
#include "service/core/host_check.hpp"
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

  // Binds the configured address (port 0 picks a free one); answers the real port. The
  // address bound is also the one whose Host `answer` accepts, so bind before answering,
  // also when requests come in process rather than over the socket.
  cv::result<int> bind();
  bool run() { return http_.run(); }
  // Features do their once-for-all stop work, the hub ends every open stream, then the server
  // answers what it has read and stops.
  void stop() {
    shutdown_.begin();
    hub_.stop();
    http_.stop();
  }
  bool running() const { return http_.running(); }

  // Everything the service does with a request the transport has read: target parsing, the
  // Host check, the write guard, routing, session lookup and access, the handler and
  // compression. Runs on the calling thread and never throws (an exception becomes the 500
  // answer, logged). Safe from many threads at once.
  HttpAnswer answer(const HttpRequest& request) const;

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
  EventHub hub_{{max_event_streams, max_streams_per_user, max_streams_per_topic}, stream_queue_limit};
  UserEvents user_events_;
  Shutdown shutdown_;
  Services services_{db_, sessions_, hub_, outbox_, user_events_, clock_, shutdown_};
  Router router_{sessions_};
  // Set by bind, before any request is answered.
  HostCheck hosts_;
  // Declared last, so the server's workers stop before anything they use goes away.
  Server http_{[this](const HttpRequest& request) { return answer(request); },
               [this](const HttpRequest& request) { return router_.body_limit(request.method, request.target); }};
};

}  // namespace cv::service
