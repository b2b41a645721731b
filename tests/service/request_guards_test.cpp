// What the server refuses before any handler runs: heads and targets over their bounds, bodies
// over the limit or of no bounded length, and requests that name another host (DNS rebinding). Refusals answer the
// error shape and leave the service up.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "running_app.hpp"
#include "service/core/host_check.hpp"

namespace cv::service {
namespace {

using testing::RunningApp;

constexpr std::size_t body_limit = 1024 * 1024;

class Guards : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Options opts;
    opts.db_path = ":memory:";
    opts.web_dir = "/nonexistent";
    service = new RunningApp(opts);
  }
  static void TearDownTestSuite() { delete service; }

  static void expect_error(const httplib::Result& res, int status, const char* code, const std::string& what) {
    ASSERT_TRUE(res) << what;
    EXPECT_EQ(res->status, status) << what;
    EXPECT_EQ(nlohmann::json::parse(res->body)["code"], code) << what;
  }

  static void expect_healthy() {
    auto res = service->client().Get("/api/health");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
  }

  static std::string host_line() { return "Host: 127.0.0.1:" + std::to_string(service->port()) + "\r\n"; }

  // A request written by hand, so that its head is exactly the test's. Answers the status of
  // the first answer, or -1 when none came within a wait shorter than the server's own read
  // timeout (after which it would answer anyway).
  static int first_status(const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const timeval wait{.tv_sec = 3, .tv_usec = 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(service->port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      for (ssize_t got; answer.size() < 12 && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, got);
      }
    }
    ::close(fd);
    // "HTTP/1.1 200 OK"
    return answer.size() >= 12 ? std::stoi(answer.substr(9, 3)) : -1;
  }

  static RunningApp* service;
};
RunningApp* Guards::service = nullptr;

TEST_F(Guards, BodiesOverTheLimitOrOfUnboundedLengthAreRefused) {
  const std::string huge(20 * 1024 * 1024, 'x');
  expect_error(service->client().Post("/api/health", huge, "application/octet-stream"), 413, "PAYLOAD_TOO_LARGE",
               "a declared length over the limit");
  expect_healthy();
  const std::string chunk(64 * 1024, 'x');
  const struct {
    const char* what;
    std::string head_and_start;
    int status;
  } cases[] = {
      // Chunks carry no total the library would hold them to.
      {"chunked", "Transfer-Encoding: chunked\r\n\r\n10000\r\n" + chunk + "\r\n", 411},
      // No length and no chunks means no body: what follows must not be read as one (the
      // library would read it until the connection closed).
      {"no length", "\r\n" + chunk, 404},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(first_status("POST /api/nope HTTP/1.1\r\n" + host_line() + c.head_and_start), c.status) << c.what;
    expect_healthy();
  }
}

TEST_F(Guards, ABodyAtTheLimitReachesRouting) {
  auto res = service->client().Post("/api/health", std::string(body_limit, 'x'), "application/octet-stream");
  expect_error(res, 404, "NOT_FOUND", "a body of exactly the limit");
}

TEST_F(Guards, OnlyThisMachinesNamesForTheListeningPortAreAnswered) {
  const std::string port = std::to_string(service->port());
  const struct {
    std::string host_lines;
    int status;
  } cases[] = {
      {"Host: 127.0.0.1:" + port + "\r\n", 200},
      {"Host: localhost:" + port + "\r\n", 200},
      {"Host: LocalHost:" + port + "\r\n", 200},
      {"Host: rebound.example:" + port + "\r\n", 421},
      {"Host: localhost.rebound.example:" + port + "\r\n", 421},
      {"Host: 127.0.0.1\r\n", 421},
      {"Host: 127.0.0.1:1" + port + "\r\n", 421},
      {"Host: 127.0.0.2:" + port + "\r\n", 421},
      {"", 421},
      {"Host: 127.0.0.1:" + port + "\r\nHost: rebound.example\r\n", 421},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(first_status("GET /api/health HTTP/1.1\r\n" + c.host_lines + "Connection: close\r\n\r\n"), c.status)
        << c.host_lines;
  }
  httplib::Headers rebound{{"Host", "rebound.example:" + port}};
  expect_error(service->client().Get("/api/health", rebound), 421, "MISDIRECTED_REQUEST", "a rebound name");
  expect_healthy();
}

// A head is bounded well above what a browser sends, and a head over the bound is refused in
// the error shape without taking the service down; the next connection is served.
TEST_F(Guards, HeadsAndTargetsOverTheirBoundsAreRefused) {
  const struct {
    const char* what;
    std::string path;
    std::size_t header_bytes;
    int status;
    const char* code;
  } cases[] = {
      {"a head under the bound", "/api/health", 60 * 1024, 200, nullptr},
      {"a head over the bound", "/api/health", 70 * 1024, 431, "HEADERS_TOO_LARGE"},
      {"a head far over the bound", "/api/health", 90 * 1024, 431, "HEADERS_TOO_LARGE"},
      {"a long target", "/api/" + std::string(9 * 1024, 'x'), 0, 414, "URI_TOO_LONG"},
  };
  for (const auto& c : cases) {
    httplib::Headers headers;
    if (c.header_bytes) headers.emplace("X-Filler", std::string(c.header_bytes, 'f'));
    auto res = service->client().Get(c.path, headers);
    if (c.code) {
      expect_error(res, c.status, c.code, c.what);
    } else {
      ASSERT_TRUE(res) << c.what;
      EXPECT_EQ(res->status, c.status) << c.what;
    }
    expect_healthy();
  }
}

TEST(HostCheck, NamesTheListeningAddressOrLoopbackWithThePort) {
  const struct {
    std::string_view listen;
    int port;
    std::string_view host;
    bool allowed;
  } cases[] = {
      {"127.0.0.1", 5173, "127.0.0.1:5173", true},
      {"127.0.0.1", 5173, "localhost:5173", true},
      {"127.0.0.1", 5173, "127.0.0.1:5174", false},
      {"127.0.0.1", 5173, "127.0.0.1", false},
      {"192.168.1.4", 8080, "192.168.1.4:8080", true},
      {"192.168.1.4", 8080, "192.168.1.5:8080", false},
      {"::1", 5173, "[::1]:5173", true},
      {"::1", 5173, "::1:5173", false},
      {"127.0.0.1", 80, "localhost", true},
      {"127.0.0.1", 80, "localhost:80", true},
      {"127.0.0.1", 5173, "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HostCheck(c.listen, c.port).allows(c.host), c.allowed) << c.listen << " " << c.port << " " << c.host;
  }
}

}  // namespace
}  // namespace cv::service
