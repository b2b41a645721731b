#pragma once
// Friends over real HTTP: players who befriend each other, and their per-user streams.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "rooms_support.hpp"
#include "service/social/social.hpp"

namespace cv::service::testing {

class SocialTest : public RoomsTest {
 protected:
  // A request from one and its acceptance by the other; answers the friendship id.
  std::string befriend(Player& from, Player& to) {
    auto asked = from.client.post("/api/friends/request", {{"username", username_of(to)}});
    EXPECT_EQ(status_of(asked), 200) << (asked ? asked->body : "no answer");
    std::string id = body_of(asked)["friendshipId"];
    auto accepted = to.client.post("/api/friends/" + id + "/accept", nlohmann::json::object());
    EXPECT_EQ(status_of(accepted), 200) << (accepted ? accepted->body : "no answer");
    return id;
  }

  static std::string username_of(Player& who) { return body_of(who.client.get("/api/auth/me"))["user"]["username"]; }

  // The caller's entry for the friend in the snapshot, or null.
  static nlohmann::json entry_of(Player& who, const std::string& friend_id) {
    nlohmann::json snapshot = body_of(who.client.get("/api/friends"));
    for (const auto& entry : snapshot["friends"]) {
      if (entry["userId"] == friend_id) return entry;
    }
    return nullptr;
  }

  // The user's stream, open (its head read) when this returns.
  std::unique_ptr<cv_test::SseClient> events(Player& who) {
    auto client = std::make_unique<cv_test::SseClient>(app.port(), "/api/me/events", who.session());
    EXPECT_EQ(client->status(), 200);
    return client;
  }

  std::string user_topic_of(const Player& who) { return cv::service::user_topic(std::stoll(who.id)); }

  // A vanished client is noticed when a write to it fails: writes a frame until it is.
  bool stream_leaves(const Player& who, std::size_t left) {
    std::string topic = user_topic_of(who);
    for (int i = 0; i < 200 && app.hub().subscribers(topic) != left; ++i) {
      app.hub().publish(topic, {"probe", "{}"});
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return app.hub().subscribers(topic) == left;
  }
};

}  // namespace cv::service::testing
