// What the transport bounds per client, over real connections: connections per address, event
// streams per user, and streams whose client went away or stayed quiet.
#include <gtest/gtest.h>

#include <thread>

#include "raw_connections.hpp"
#include "rooms_support.hpp"
#include "service/core/capacity.hpp"

namespace cv::service {
namespace {

using namespace std::chrono_literals;
using testing::connect_from;
using testing::health_on;
using testing::Player;
using testing::Sockets;
using testing::status_of;

class Transport : public testing::RoomsTest {
 protected:
  // Waits until the condition holds; a generous wait, since only the outcome is checked.
  template <class Condition>
  static bool becomes(Condition condition) {
    // 500 tries with 10 ms sleeps give about five seconds, plus the time the condition itself
    // takes. The condition may run many times, so whatever it does besides checking is repeated
    // too.
    for (int i = 0; i < 500; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(10ms);
    }
    // One more look, for a change that came during the last sleep.
    return condition();
  }
};

TEST_F(Transport, OneAddressHoldsItsCapOfConnectionsWhileOthersAreStillServed) {
  Sockets held;
  for (unsigned i = 0; i < max_connections_per_address; ++i) {
    int fd = connect_from("127.0.0.1", app.port());
    ASSERT_GE(fd, 0);
    held.fds.push_back(fd);
    // Waiting for each answer shows that the service has taken this connection before the next one
    // is opened.
    ASSERT_EQ(health_on(fd, app.port()), 200) << "connection " << i;
  }
  // Kept apart from held, so that held.fds.back() is still a connection that was served.
  Sockets more;
  more.fds.push_back(connect_from("127.0.0.1", app.port()));
  // health_on gives 0 here instead of a status, as no answer came.
  EXPECT_EQ(health_on(more.fds.back(), app.port()), 0) << "one past the cap is closed unanswered";
  more.fds.push_back(connect_from("127.0.0.2", app.port()));
  EXPECT_EQ(health_on(more.fds.back(), app.port()), 200) << "another address is served";

  ::close(held.fds.back());
  // The closed number may be handed out again for a new socket, so held must not keep it.
  held.fds.pop_back();
  EXPECT_TRUE(becomes([&] {
    // Each try needs a new connection, because one turned away cannot be asked again. Tries may
    // fail until the service has noticed the close.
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
    // Reading the first state before opening the next stream fixes their order, so streams.front()
    // is the oldest.
    ASSERT_TRUE(streams.back()->next_of("state")) << i;
  }
  auto newest = stream(host, code);
  ASSERT_TRUE(newest->next_of("state"));
  EXPECT_TRUE(streams.front()->ends_within(5s)) << "the oldest made room";
  // The count may pass the cap for a moment while the oldest is being taken out, so this waits for
  // it to settle.
  EXPECT_TRUE(becomes([&] { return app.hub().subscribers(topic) == max_streams_per_user; }));
  ASSERT_EQ(status_of(act(host, code, "slot", {{"relic", "古纪 A1"}})), 200);
  EXPECT_TRUE(newest->next_of("state")) << "the new stream is served";
  // Starts at 1 because streams[0] was the one ended; the others must still hear the slot change.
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
  // Both must be counted before one goes, or a count of 1 below could merely mean that the second
  // had not arrived yet.
  ASSERT_TRUE(becomes([&] { return app.hub().subscribers(topic) == 2; }));

  dropped->close();
  EXPECT_TRUE(becomes([&] { return app.hub().subscribers(topic) == 1; })) << "well before the keep-alive";
  bool offline = false;
  // Other presence events may come first, so they are passed over until the mate's offline one.
  // The loop also ends when next_of has nothing more to give.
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
  // Real time, not the app's own clock: one keep-alive interval plus ten seconds of slack. The
  // loop reads in steps of at most a second so that it can look at the comment count in between.
  auto until = std::chrono::steady_clock::now() + stream_keep_alive_every + 10s;
  while (listening->parser().comments() == 0 && std::chrono::steady_clock::now() < until) listening->next(1s);
  EXPECT_GE(listening->parser().comments(), 1) << "a keep-alive came";
  ASSERT_EQ(status_of(act(host, code, "slot", {{"relic", "古纪 A1"}})), 200);
  EXPECT_TRUE(listening->next_of("state")) << "the stream outlived the quiet";
}

}  // namespace
}  // namespace cv::service
