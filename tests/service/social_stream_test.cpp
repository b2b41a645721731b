// The per-user event stream over real HTTP: every page of a user gets every frame meant for
// the user and none meant for another; friends hear of presence when the first page opens
// and the last one closes; each event of the friends' life arrives as its frame.
#include <gtest/gtest.h>

#include "social_support.hpp"

namespace cv::service {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::body_of;
using testing::Player;
using testing::status_of;

using SocialStream = testing::SocialTest;

// Reads up to the presence frame of the user that says online or offline.
json presence_of(cv_test::SseClient& client, const std::string& user_id, bool online) {
  // Frames that do not match are read and dropped, so a later call cannot find them again. The
  // loop ends when next_of brings no further frame, and the null returned then lets the tests
  // check for absence.
  while (auto frame = client.next_of("friend_presence")) {
    json data = json::parse(frame->data);
    if (data["userId"] == user_id && data["online"] == online) return data;
  }
  return nullptr;
}

TEST_F(SocialStream, EveryPageOfAUserGetsTheMessageAndNoOtherUserDoes) {
  Player ann = player("Ann");
  Player bo = player("Bob");
  Player cy = player("Cyd");
  std::string id = befriend(ann, bo);
  // Cyd is Ann's friend too, so her silence below shows that the frame goes to the one friend
  // written to, not to all of Ann's.
  befriend(ann, cy);
  // The streams open before the message is sent; events returns only once the head is read, so no
  // page can miss the frame by being late.
  auto first = events(bo);
  auto second = events(bo);
  auto other = events(cy);
  auto sent = ann.client.post("/api/friends/" + id + "/messages", {{"body", "今晚开核桃？"}});
  ASSERT_EQ(status_of(sent), 200);
  json message = body_of(sent)["message"];
  for (auto* page : {first.get(), second.get()}) {
    auto frame = page->next_of("friend_msg");
    ASSERT_TRUE(frame);
    json data = json::parse(frame->data);
    EXPECT_EQ(data["id"], message["id"]);
    EXPECT_EQ(data["from"], ann.id);
    EXPECT_EQ(data["fromName"], "Ann");
    EXPECT_EQ(data["friendshipId"], id);
    EXPECT_EQ(data["body"], "今晚开核桃？");
    EXPECT_EQ(data["at"], message["at"]);
  }
  // Absence can only be shown by waiting, and 300 ms bounds what that costs.
  EXPECT_FALSE(other->next_of("friend_msg", 300ms)) << "a frame for one user never reaches another";
}

TEST_F(SocialStream, FriendsHearOfTheFirstPageOpeningAndTheLastClosing) {
  Player ann = player("Ann");
  Player bo = player("Bob");
  Player cy = player("Cyd");
  std::string watched = befriend(ann, bo);
  befriend(cy, bo);
  // Ann watches Bob and Cyd does not, though both are his friends. That difference separates
  // friend_online from friend_presence below.
  ASSERT_EQ(status_of(ann.client.put("/api/friends/" + watched + "/watch", {{"on", true}})), 200);
  // Set before Bob opens a page, so the signature has to appear in his very first presence frame.
  ASSERT_EQ(status_of(bo.client.post("/api/me/signature", {{"text", "周末开车"}})), 200);
  // Both listeners must be connected before Bob's first page, or his arrival would pass unheard.
  auto watcher = events(ann);
  auto plain = events(cy);

  auto first = events(bo);
  auto online = watcher->next_of("friend_online");
  ASSERT_TRUE(online);
  EXPECT_EQ(json::parse(online->data), json({{"userId", bo.id}, {"name", "Bob"}}));
  json presence = presence_of(*watcher, bo.id, true);
  // The whole object is compared, so an added or missing field fails as well as a wrong value.
  EXPECT_EQ(presence, json({{"userId", bo.id},
                            {"online", true},
                            {"away", false},
                            {"ingame", false},
                            {"lfg", false},
                            {"signature", "周末开车"}}));
  EXPECT_FALSE(presence_of(*plain, bo.id, true).is_null()) << "every friend hears the presence";
  EXPECT_FALSE(plain->next_of("friend_online", 300ms)) << "only watchers are told of the arrival";
  EXPECT_TRUE(entry_of(ann, bo.id)["online"]);

  // The second page opens before the first closes, so Bob's count goes 1, 2, 1 and reaches 0 only
  // at the end.
  auto second = events(bo);
  first->close();
  // The server notices a closed page only when a write to it fails, so stream_leaves keeps
  // publishing probes until the hub's count has dropped.
  ASSERT_TRUE(stream_leaves(bo, 1));
  EXPECT_TRUE(entry_of(ann, bo.id)["online"]) << "one page still open";
  second->close();
  ASSERT_TRUE(stream_leaves(bo, 0));
  json offline = presence_of(*watcher, bo.id, false);
  ASSERT_FALSE(offline.is_null());
  EXPECT_FALSE(offline["ingame"]);
  json entry = entry_of(ann, bo.id);
  EXPECT_FALSE(entry["online"]);
  EXPECT_TRUE(entry.contains("lastSeen"));
}

TEST_F(SocialStream, AStopRecordsWhenEveryOnlineUserWasLastSeen) {
  Player ann = player("Ann");
  Player bo = player("Bob");
  befriend(ann, bo);
  auto page = events(bo);
  ASSERT_TRUE(entry_of(ann, bo.id)["online"]);
  // Three hours pass between the page opening and the stop, so a last_seen written at connection
  // time could not equal stopped_at.
  app.clock().advance(std::chrono::hours(3));
  const std::int64_t stopped_at = app.clock().now_ms();
  app.stop();
  // The stop has to finish before the database is read, or the write might still be under way.
  ASSERT_TRUE(app.stops_within(5s));
  auto seen = app.database().with([&](Connection& conn) {
    return conn.value<std::int64_t>("SELECT last_seen FROM social_profiles WHERE user_id = ?", std::stoll(bo.id));
  });
  // The result is wrapped twice, and both layers must hold a value before **seen may be read.
  ASSERT_TRUE(seen && *seen);
  EXPECT_EQ(**seen, stopped_at) << "the stop writes it for every stream it ends";
}

TEST_F(SocialStream, PresenceChangesOfAnOnlineUserReachFriends) {
  Player ann = player("Ann");
  Player bo = player("Bob");
  befriend(ann, bo);
  auto watcher = events(ann);
  auto page = events(bo);
  // Takes Bob's arrival off the stream first; otherwise the first case would read that frame as
  // its own.
  ASSERT_FALSE(presence_of(*watcher, bo.id, true).is_null());
  struct Case {
    std::string method, path;
    json body;
    std::string field;
    json value;
  };
  // The changes add up: each row sets one field and the rows before it stay in force, which is why
  // the friend's entry shows away, ingame and the note together at the end.
  const std::vector<Case> cases = {
      {"POST", "/api/me/state", {{"ingame", true}}, "ingame", true},
      {"POST", "/api/me/lfg", {{"on", true}, {"note", "后纪A5"}}, "lfg", true},
      {"POST", "/api/me/signature", {{"text", "在刷核桃"}}, "signature", "在刷核桃"},
      {"PUT", "/api/auth/status", {{"status", "away"}}, "away", true},
  };
  for (const auto& c : cases) {
    auto res = c.method == "PUT" ? bo.client.put(c.path, c.body) : bo.client.post(c.path, c.body);
    ASSERT_EQ(status_of(res), 200) << c.path;
    // One frame is read per change, so a change that sent two would leave the next case with a
    // stale one.
    auto frame = watcher->next_of("friend_presence");
    ASSERT_TRUE(frame) << c.path;
    EXPECT_EQ(json::parse(frame->data)[c.field], c.value) << c.path;
  }
  json entry = entry_of(ann, bo.id);
  EXPECT_TRUE(entry["away"]);
  EXPECT_TRUE(entry["ingame"]);
  EXPECT_EQ(entry["lfgNote"], "后纪A5");
}

TEST_F(SocialStream, RequestsAcceptsTypingAndRecallsArriveAsTheirFrames) {
  Player ann = player("Ann");
  Player bo = player("Bob");
  // Both pages are open from the start because the frames go to different sides: the request to
  // Bob, the acceptance to Ann.
  auto ann_page = events(ann);
  auto bo_page = events(bo);
  auto asked = ann.client.post("/api/friends/request", {{"username", "Bob"}});
  auto request = bo_page->next_of("friend_request");
  ASSERT_TRUE(request);
  EXPECT_EQ(json::parse(request->data), json({{"from", {{"userId", ann.id}, {"name", "Ann"}}}}));
  std::string id = body_of(asked)["friendshipId"];
  ASSERT_EQ(status_of(bo.client.post("/api/friends/" + id + "/accept", json::object())), 200);
  auto accept = ann_page->next_of("friend_accept");
  ASSERT_TRUE(accept);
  EXPECT_EQ(json::parse(accept->data), json({{"user", {{"userId", bo.id}, {"name", "Bob"}}}}));

  std::string chat = "/api/friends/" + id;
  // Both pings are answered 200 although only one is passed on, so the sender is not told that the
  // second was dropped.
  ASSERT_EQ(status_of(ann.client.post(chat + "/typing", json::object())), 200);
  ASSERT_EQ(status_of(ann.client.post(chat + "/typing", json::object())), 200);
  auto typing = bo_page->next_of("friend_typing");
  ASSERT_TRUE(typing);
  EXPECT_EQ(json::parse(typing->data), json({{"friendshipId", id}, {"from", ann.id}}));
  EXPECT_FALSE(bo_page->next_of("friend_typing", 300ms)) << "a second ping within the second is dropped";

  std::string message = body_of(ann.client.post(chat + "/messages", {{"body", "发错了"}}))["message"]["id"];
  ASSERT_EQ(status_of(ann.client.post(chat + "/messages/recall", {{"messageId", message}})), 200);
  // The recall reaches the sender's own page too, so her other windows can drop the text as well.
  for (auto* page : {bo_page.get(), ann_page.get()}) {
    auto recall = page->next_of("friend_msg_recall");
    ASSERT_TRUE(recall);
    EXPECT_EQ(json::parse(recall->data), json({{"id", message}, {"friendshipId", id}}));
  }
}

}  // namespace
}  // namespace cv::service
