// The per-room event stream over real HTTP: what listeners receive, in which order, who may
// listen, how streams end, and that held streams neither starve requests nor hold up a stop.
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "rooms_support.hpp"

namespace cv::service {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::body_of;
using testing::Player;
using testing::status_of;

class RoomStream : public testing::RoomsTest {
 protected:
  // Reads up to the presence frame that reports the user online or offline.
  static bool presence_of(cv_test::SseClient& client, const std::string& user_id, bool online) {
    while (auto frame = client.next_of("presence")) {
      json data = json::parse(frame->data);
      if (data["userId"] == user_id && data["online"] == online) return true;
    }
    return false;
  }

  static std::vector<cv_test::SseFrame> take(cv_test::SseClient& client, std::size_t count) {
    std::vector<cv_test::SseFrame> frames;
    while (frames.size() < count) {
      auto frame = client.next();
      if (!frame) break;
      frames.push_back(std::move(*frame));
    }
    return frames;
  }

  // Waits until the hub holds this many listeners of the room.
  bool listeners_become(const std::string& topic, std::size_t count) {
    for (int i = 0; i < 500; ++i) {
      if (app.hub().subscribers(topic) == count) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
};

TEST_F(RoomStream, OpensWithRetryAndStateAndEveryListenerGetsTheSameFramesInOrder) {
  Player host = player("Host");
  Player mate = player("Mate");
  std::string code = create_room(host);
  ASSERT_EQ(status_of(join(mate, code)), 200);
  auto first = stream(host, code);
  auto opening = first->next();
  ASSERT_TRUE(opening);
  EXPECT_EQ(first->parser().retry(), 3000) << "the reconnect delay comes before any frame";
  EXPECT_EQ(opening->event, "state");
  json state = json::parse(opening->data);
  EXPECT_EQ(state["room"]["code"], code);
  EXPECT_EQ(state["members"].size(), 2u);
  EXPECT_FALSE(state.contains("observing")) << "a state frame is shared by every listener";
  EXPECT_TRUE(
      std::regex_match(state["serverNow"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  auto second = stream(mate, code);
  ASSERT_TRUE(second->next_of("state"));
  // Each listener's arrival reaches everyone, itself too.
  ASSERT_TRUE(presence_of(*first, mate.id, true));
  ASSERT_TRUE(presence_of(*second, mate.id, true));

  // Changes from both members, heartbeats and a page turning hidden.
  ASSERT_EQ(status_of(act(host, code, "slot", {{"relic", "古纪 A1"}})), 200);
  ASSERT_EQ(status_of(act(mate, code, "slot", {{"relic", "古纪 B2"}})), 200);
  ASSERT_EQ(status_of(act(mate, code, "heartbeat?visible=0&ingame=1")), 200);
  ASSERT_EQ(status_of(act(host, code, "continue")), 200);
  ASSERT_EQ(status_of(act(mate, code, "slot", {{"dropName", "奥迪斯 头部神经光元"}})), 200);
  ASSERT_EQ(status_of(act(host, code, "slot", {{"dropName", "40 内融核心"}})), 200);
  auto seen_by_host = take(*first, 7);
  auto seen_by_mate = take(*second, 7);
  std::vector<std::string> events;
  for (const auto& f : seen_by_host) events.push_back(f.event);
  EXPECT_EQ(events, (std::vector<std::string>{"state", "state", "seen", "presence", "state", "state", "state"}));
  ASSERT_EQ(seen_by_mate.size(), seen_by_host.size());
  for (std::size_t i = 0; i < seen_by_host.size(); ++i) {
    EXPECT_EQ(seen_by_host[i].event, seen_by_mate[i].event) << i;
    EXPECT_EQ(seen_by_host[i].data, seen_by_mate[i].data) << i;
  }
  ASSERT_EQ(seen_by_host.size(), 7u);
  EXPECT_FALSE(first->next(300ms)) << "nothing more than the changes";
  json seen = json::parse(seen_by_host[2].data);
  EXPECT_EQ(seen["userId"], mate.id);
  EXPECT_EQ(seen["ingame"], true);
  json presence = json::parse(seen_by_host[3].data);
  EXPECT_EQ(presence["hidden"], true);
  json settled = json::parse(seen_by_host.back().data);
  EXPECT_EQ(settled["room"]["roundState"], "completed");
  EXPECT_EQ(settled["hidden"], json::array({mate.id}));
}

TEST_F(RoomStream, OnlyMembersAndObservingAdministratorsMayListen) {
  Player host = player("Owner");
  Player stranger = player("Stranger");
  Player admin = administrator();
  std::string code = create_room(host);
  struct {
    std::string path;
    std::string session;
    int status;
  } cases[] = {
      {"/api/team/rooms/" + code + "/events", stranger.session(), 403},
      {"/api/team/rooms/" + code + "/events", "not-a-session", 401},
      {"/api/team/rooms/ZZZZZZ/events", host.session(), 404},
      {"/api/team/rooms/abc123/events", host.session(), 400},
      {"/api/team/rooms/" + code + "/events", admin.session(), 200},
  };
  for (const auto& c : cases) {
    cv_test::SseClient client(app.port(), c.path, c.session);
    EXPECT_EQ(client.status(), c.status) << c.path;
  }
}

TEST_F(RoomStream, AKickedMemberGetsClosedAndItsStreamEnds) {
  Player host = player("Boss");
  Player mate = player("Stays");
  Player kicked = player("Goes");
  std::string code = create_room(host);
  ASSERT_EQ(status_of(join(mate, code)), 200);
  ASSERT_EQ(status_of(join(kicked, code)), 200);
  auto kept = stream(mate, code);
  auto gone = stream(kicked, code);
  ASSERT_TRUE(kept->next_of("state"));
  ASSERT_TRUE(gone->next_of("state"));
  ASSERT_EQ(status_of(act(host, code, "kick", {{"userId", kicked.id}})), 200);

  auto closed = gone->next_of("closed");
  ASSERT_TRUE(closed);
  EXPECT_EQ(json::parse(closed->data), json({{"reason", "kicked"}}));
  EXPECT_TRUE(gone->ends_within(5s));
  auto state = kept->next_of("state");
  ASSERT_TRUE(state);
  EXPECT_EQ(json::parse(state->data)["members"].size(), 2u);

  // The host leaving closes the room for everyone.
  ASSERT_EQ(status_of(act(host, code, "leave")), 200);
  auto dissolved = kept->next_of("closed");
  ASSERT_TRUE(dissolved);
  EXPECT_EQ(json::parse(dissolved->data), json({{"reason", "dissolved"}}));
  EXPECT_TRUE(kept->ends_within(5s));
}

TEST_F(RoomStream, AClientThatWentAwayLeavesTheHubAndGoesOffline) {
  Player host = player("Stayer");
  Player mate = player("Leaver");
  std::string code = create_room(host);
  ASSERT_EQ(status_of(join(mate, code)), 200);
  std::string topic = topic_of(code);
  auto kept = stream(host, code);
  // Listening before the other arrives, so that it hears of the arrival.
  ASSERT_TRUE(kept->next_of("state"));
  auto dropped = stream(mate, code);
  ASSERT_TRUE(dropped->next_of("state"));
  ASSERT_TRUE(listeners_become(topic, 2));
  ASSERT_TRUE(presence_of(*kept, mate.id, true));

  dropped->close();
  // The service notices a vanished client when a write to it fails, so changes are made
  // until one does; each change writes a frame to every listener.
  for (int i = 0; i < 100 && app.hub().subscribers(topic) != 1; ++i) {
    ASSERT_EQ(status_of(act(host, code, "slot", {{"refinement", i % 2 ? "光辉" : "完整"}})), 200);
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(app.hub().subscribers(topic), 1u);
  EXPECT_TRUE(presence_of(*kept, mate.id, false));
}

TEST_F(RoomStream, HeldStreamsNeverStarveRequestsAndStopEndsThemPromptly) {
  Player host = player("Crowd");
  std::string code = create_room(host);
  // More streams than the service has workers for ordinary requests.
  std::vector<std::unique_ptr<cv_test::SseClient>> held;
  for (int i = 0; i < 100; ++i) held.push_back(stream(host, code));
  for (auto& client : held) ASSERT_TRUE(client->next_of("state"));
  EXPECT_EQ(status_of(host.client.get("/api/team/lobby")), 200);

  // Without the hub ending every stream, the server would wait for them for ever.
  app.stop();
  EXPECT_TRUE(app.stops_within(10s)) << "the stop waits on held streams";
  for (auto& client : held) EXPECT_TRUE(client->ends_within(5s));
}

}  // namespace
}  // namespace cv::service
