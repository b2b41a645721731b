// The server on its own, with a plain answerer in place of the service: failures of any
// answer still answer the JSON error shape, and held requests do not starve each other.
#include "service/core/server.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

#include "service/core/json_reply.hpp"

namespace cv::service {
namespace {

class Hooks : public ::testing::Test {
 protected:
  void SetUp() override {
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

  HttpAnswer answer(const HttpRequest& req) {
    if (req.target == "/boom") throw std::runtime_error("boom");
    if (req.target == "/odd") throw 42;
    if (req.target == "/echo") return json_answer(Reply(nlohmann::json::parse(req.body)));
    // An answer that throws while reading what it stored: a fault of the service, not of the request.
    if (req.target == "/stored") return json_answer(Reply(nlohmann::json::parse("{broken")));
    if (req.target == "/hold") return hold();
    if (req.target == "/teapot") return unanswered(418);
    return json_answer(status_refusal(404));
  }

  static HttpAnswer unanswered(int status) {
    HttpAnswer answer;
    answer.status = status;
    return answer;
  }

  HttpAnswer hold() {
    std::unique_lock lock(hold_mutex);
    ++arrived;
    arrived_cv.notify_all();
    bool all = arrived_cv.wait_for(lock, std::chrono::seconds(5), [&] { return arrived >= held; });
    return json_answer(Reply(nlohmann::json{{"all", all}}));
  }

  static constexpr int held = 24;
  std::mutex hold_mutex;
  std::condition_variable arrived_cv;
  int arrived = 0;

  Server http{[this](const HttpRequest& req) { return answer(req); }};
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
  // Requests that wait on something must not starve each other while workers are left: each
  // one waits until all have arrived.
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
