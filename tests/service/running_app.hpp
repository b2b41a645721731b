#pragma once
// The real service (or a server of its parts) running in this process on a free loopback
// port, stopped on destruction.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <thread>

#include "service/app.hpp"

namespace cv::service::testing {

// Serves anything with bind() -> result<int>, run(), stop() and running().
template <class Service>
class Running {
 public:
  explicit Running(std::unique_ptr<Service> service) : service_(std::move(service)) {
    if (!service_) return;
    auto bound = service_->bind();
    if (!bound) {
      ADD_FAILURE() << bound.error();
      return;
    }
    port_ = *bound;
    loop_ = std::thread([this] {
      service_->run();
      std::lock_guard lock(mutex_);
      served_ = true;
      served_cv_.notify_all();
    });
    // stop() is only heard once the accept loop runs.
    for (int i = 0; i < 500 && !service_->running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~Running() {
    if (!loop_.joinable()) return;
    service_->stop();
    loop_.join();
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  int port() const { return port_; }

  // Asks the service to stop; `stops_within` tells whether it finished serving in time.
  void stop() { service_->stop(); }
  bool stops_within(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    return served_cv_.wait_for(lock, wait, [this] { return served_; });
  }
  // The limits only keep a broken service from hanging the run: on a loaded machine a
  // password hash alone (tens of megabytes, memory-bound) can take seconds.
  httplib::Client client() const {
    httplib::Client cli("127.0.0.1", port_);
    cli.set_connection_timeout(std::chrono::seconds(60));
    cli.set_read_timeout(std::chrono::seconds(60));
    return cli;
  }

 protected:
  Service& service() { return *service_; }

 private:
  std::unique_ptr<Service> service_;
  int port_ = 0;
  std::thread loop_;
  std::mutex mutex_;
  std::condition_variable served_cv_;
  bool served_ = false;
};

inline std::unique_ptr<App> created_app(Options opts) {
  opts.host = "127.0.0.1";
  opts.port = 0;
  auto created = App::create(opts);
  if (!created) {
    ADD_FAILURE() << created.error();
    return nullptr;
  }
  return std::move(*created);
}

// An in-memory database and no web folder: the API alone.
inline Options api_only() {
  Options opts;
  opts.db_path = ":memory:";
  opts.web_dir = "/nonexistent";
  return opts;
}

// The service answering its API on the relic data the build generated.
inline Options with_relic_seed() {
  Options opts = api_only();
  opts.seed_path = CV_RELIC_SEED;
  return opts;
}

class RunningApp : public Running<App> {
 public:
  explicit RunningApp(Options opts) : Running(created_app(std::move(opts))) {}

  // What the service wrote, e.g. its outbox.
  Database& database() { return service().database(); }
  EventHub& hub() { return service().hub(); }
  // The service's one clock, which tests move instead of waiting.
  Clock& clock() { return service().clock(); }
};

}  // namespace cv::service::testing
