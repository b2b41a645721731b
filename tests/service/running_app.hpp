#pragma once
// The real service running in this process on a free loopback port, stopped on destruction.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>

#include "service/core/app.hpp"

namespace cv::service::testing {

class RunningApp {
 public:
  explicit RunningApp(Options opts) {
    opts.host = "127.0.0.1";
    opts.port = 0;
    auto created = App::create(opts);
    if (!created) {
      ADD_FAILURE() << created.error();
      return;
    }
    app_ = std::move(*created);
    auto bound = app_->bind();
    if (!bound) {
      ADD_FAILURE() << bound.error();
      return;
    }
    port_ = *bound;
    loop_ = std::thread([this] { app_->run(); });
    // stop() is only heard once the accept loop runs.
    for (int i = 0; i < 500 && !app_->running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~RunningApp() {
    if (!loop_.joinable()) return;
    app_->stop();
    loop_.join();
  }

  int port() const { return port_; }
  httplib::Client client() const {
    httplib::Client cli("127.0.0.1", port_);
    cli.set_connection_timeout(std::chrono::seconds(5));
    cli.set_read_timeout(std::chrono::seconds(5));
    return cli;
  }

 private:
  std::unique_ptr<App> app_;
  int port_ = 0;
  std::thread loop_;
};

}  // namespace cv::service::testing
