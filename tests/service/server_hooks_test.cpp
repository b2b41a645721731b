// The server's hooks on their own: failures of any handler still answer the JSON error shape.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

#include "service/core/json_reply.hpp"
#include "service/core/server.hpp"

namespace cv::service {
namespace {

class Hooks : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& routes = http.routes();
    routes.Get("/boom", [](const httplib::Request&, httplib::Response&) { throw std::runtime_error("boom"); });
    routes.Get("/odd", [](const httplib::Request&, httplib::Response&) { throw 42; });
    routes.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      send_reply(res, nlohmann::json::parse(req.body));
    });
    // A handler that throws while reading what it stored: a fault of the service, not of the request.
    routes.Get("/stored", [](const httplib::Request&, httplib::Response& res) {
      send_reply(res, nlohmann::json::parse("{broken"));
    });
    routes.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(hold_mutex);
      ++arrived;
      arrived_cv.notify_all();
      bool all = arrived_cv.wait_for(lock, std::chrono::seconds(5), [&] { return arrived >= held; });
      send_reply(res, nlohmann::json{{"all", all}});
    });
    routes.Get("/teapot", [](const httplib::Request&, httplib::Response& res) { res.status = 418; });
    auto bound = http.bind("127.0.0.1", 0);
    ASSERT_TRUE(bound) << bound.error();
    port = *bound;
    loop = std::thread([this] { http.run(); });
    for (int i = 0; i < 500 && !http.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  void TearDown() override {
    http.stop();
    if (loop.joinable()) loop.join();
  }

  static constexpr int held = 40;
  std::mutex hold_mutex;
  std::condition_variable arrived_cv;
  int arrived = 0;

  Server http;
  int port = 0;
  std::thread loop;
};

TEST_F(Hooks, FailuresAnswerTheErrorShape) {
  httplib::Client cli("127.0.0.1", port);
  struct {
    const char* what;
    httplib::Result res;
    int status;
    const char* code;
  } cases[] = {
      {"exception", cli.Get("/boom"), 500, "INTERNAL"},
      {"non-standard throw", cli.Get("/odd"), 500, "INTERNAL"},
      {"unreadable stored JSON", cli.Get("/stored"), 500, "INTERNAL"},
      {"unanswered status", cli.Get("/teapot"), 418, "FAILED"},
      {"no route", cli.Get("/nowhere"), 404, "NOT_FOUND"},
  };
  for (auto& c : cases) {
    ASSERT_TRUE(c.res) << c.what;
    EXPECT_EQ(c.res->status, c.status) << c.what;
    auto body = nlohmann::json::parse(c.res->body);
    EXPECT_EQ(body["code"], c.code) << c.what;
    EXPECT_FALSE(body["error"].get<std::string>().empty()) << c.what;
    EXPECT_EQ(body["error"].get<std::string>().find("boom"), std::string::npos) << "internals leak: " << c.what;
  }
  auto echoed = cli.Post("/echo", R"({"a":[1,"二"]})", "application/json");
  ASSERT_TRUE(echoed);
  EXPECT_EQ(echoed->status, 200);
  EXPECT_EQ(nlohmann::json::parse(echoed->body), nlohmann::json::parse(R"({"a":[1,"二"]})"));
}

TEST_F(Hooks, HoldsManyLongRequestsAtOnce) {
  // Event streams keep their worker for as long as a page listens; 40 held requests must
  // not starve each other. Each one waits until all have arrived.
  std::vector<std::thread> clients;
  std::atomic<int> together = 0;
  for (int i = 0; i < held; ++i) {
    clients.emplace_back([&] {
      httplib::Client cli("127.0.0.1", port);
      cli.set_read_timeout(std::chrono::seconds(10));
      auto res = cli.Get("/hold");
      if (res && nlohmann::json::parse(res->body)["all"] == true) ++together;
    });
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(together, held);
}

}  // namespace
}  // namespace cv::service
