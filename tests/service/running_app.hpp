#pragma once
// The real service (or a server of its parts) running in this process on a free loopback
// port, stopped on destruction.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>

#include "service/core/app.hpp"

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
    loop_ = std::thread([this] { service_->run(); });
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

class RunningApp : public Running<App> {
 public:
  explicit RunningApp(Options opts) : Running(created_app(std::move(opts))) {}

  // What the service wrote, e.g. its outbox.
  Database& database() { return service().database(); }
};

}  // namespace cv::service::testing
