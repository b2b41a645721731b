// What the transport bounds per client, over real connections: connections per address, event
// streams per user, and streams whose client went away or stayed quiet.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "rooms_support.hpp"
#include "service/core/capacity.hpp"

namespace cv::service {
namespace {

using namespace std::chrono_literals;
using testing::Player;
using testing::status_of;

// A connection from a loopback address of the test's choosing; -1 when it failed.
int connect_from(const char* from, int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<std::uint16_t>(port));
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Asks for health on the connection and keeps it open; the status, or 0 when the service
// closed the connection or did not answer.
int health_on(int fd, int port) {
  std::string request = "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return 0;
  std::string answer;
  while (answer.find("\r\n\r\n") == std::string::npos || !answer.ends_with("}")) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 10'000) <= 0) return 0;
    char bytes[4096];
    ssize_t got = ::recv(fd, bytes, sizeof bytes, 0);
    if (got <= 0) return 0;
    answer.append(bytes, static_cast<std::size_t>(got));
  }
  return std::stoi(answer.substr(9, 3));
}

struct Sockets {
  std::vector<int> fds;
  ~Sockets() {
    for (int fd : fds) ::close(fd);
  }
};

class Transport : public testing::RoomsTest {
 protected:
  // Waits until the condition holds; a generous wait, since only the outcome is checked.
  template <class Condition>
  static bool becomes(Condition condition) {
    for (int i = 0; i < 500; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(10ms);
    }
    return condition();
  }
};

TEST_F(Transport, OneAddressHoldsItsCapOfConnectionsWhileOthersAreStillServed) {
  Sockets held;
  for (unsigned i = 0; i < max_connections_per_address; ++i) {
    int fd = connect_from("127.0.0.1", app.port());
    ASSERT_GE(fd, 0);
    held.fds.push_back(fd);
    ASSERT_EQ(health_on(fd, app.port()), 200) << "connection " << i;
  }
  Sockets more;
  more.fds.push_back(connect_from("127.0.0.1", app.port()));
  EXPECT_EQ(health_on(more.fds.back(), app.port()), 0) << "one past the cap is closed unanswered";
  more.fds.push_back(connect_from("127.0.0.2", app.port()));
  EXPECT_EQ(health_on(more.fds.back(), app.port()), 200) << "another address is served";

  ::close(held.fds.back());
  held.fds.pop_back();
  EXPECT_TRUE(becomes([&] {
    int fd = connect_from("127.0.0.1", app.port());
    more.fds.push_back(fd);
    return health_on(fd, app.port()) == 200;
  })) << "a closed connection gives its place back";
}

TEST_F(Transport, AUsersStreamPastItsCapEndsItsOldest) {
  Player host = player("Many");
  std::string code = create_room(host);
  std::string topic = topic_of(code);
  std::vector<std::unique_ptr<cv_test::SseClient>> streams;
  for (std::size_t i = 0; i < max_streams_per_user; ++i) {
    streams.push_back(stream(host, code));
    ASSERT_TRUE(streams.back()->next_of("state")) << i;
  }
  auto newest = stream(host, code);
  ASSERT_TRUE(newest->next_of("state"));
  EXPECT_TRUE(streams.front()->ends_within(5s)) << "the oldest made room";
  EXPECT_TRUE(becomes([&] { return app.hub().subscribers(topic) == max_streams_per_user; }));
  ASSERT_EQ(status_of(act(host, code, "slot", {{"relic", "古纪 A1"}})), 200);
  EXPECT_TRUE(newest->next_of("state")) << "the new stream is served";
  for (std::size_t i = 1; i < streams.size(); ++i) EXPECT_TRUE(streams[i]->next_of("state")) << i;
}

// Nothing is written to a quiet stream for a while, so the service watches its socket: a
// client that went is noticed at once, not at the next keep-alive.
TEST_F(Transport, AStreamWhoseClientHungUpLeavesTheHubWithoutAnyWrite) {
  Player host = player("Stays");
  Player mate = player("Vanishes");
  std::string code = create_room(host);
  ASSERT_EQ(status_of(join(mate, code)), 200);
  std::string topic = topic_of(code);
  auto kept = stream(host, code);
  ASSERT_TRUE(kept->next_of("state"));
  auto dropped = stream(mate, code);
  ASSERT_TRUE(dropped->next_of("state"));
  ASSERT_TRUE(becomes([&] { return app.hub().subscribers(topic) == 2; }));

  dropped->close();
  EXPECT_TRUE(becomes([&] { return app.hub().subscribers(topic) == 1; })) << "well before the keep-alive";
  bool offline = false;
  while (auto presence = kept->next_of("presence")) {
    offline = nlohmann::json::parse(presence->data) == nlohmann::json({{"userId", mate.id}, {"online", false}});
    if (offline) break;
  }
  EXPECT_TRUE(offline) << "the room heard that it went";
}

TEST_F(Transport, AQuietStreamGetsItsKeepAliveAndStaysOpen) {
  Player host = player("Quiet");
  std::string code = create_room(host);
  auto listening = stream(host, code);
  ASSERT_TRUE(listening->next_of("state"));
  auto until = std::chrono::steady_clock::now() + stream_keep_alive_every + 10s;
  while (listening->parser().comments() == 0 && std::chrono::steady_clock::now() < until) listening->next(1s);
  EXPECT_GE(listening->parser().comments(), 1) << "a keep-alive came";
  ASSERT_EQ(status_of(act(host, code, "slot", {{"relic", "古纪 A1"}})), 200);
  EXPECT_TRUE(listening->next_of("state")) << "the stream outlived the quiet";
}

}  // namespace
}  // namespace cv::service
