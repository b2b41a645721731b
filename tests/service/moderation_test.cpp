// What the room page reads on every entry: the caller's own moderation record and block list,
// over real HTTP with a real database.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "rooms_support.hpp"

namespace cv::service::testing {
namespace {

using nlohmann::json;

class Moderation : public RoomsTest {
 protected:
  void block(const Player& who, const Player& target, std::int64_t at_ms) {
    auto stored = app.database().with([&](Connection& conn) {
      return conn.exec("INSERT INTO user_blocks (user_id, target_id, created_at) VALUES (?, ?, ?)", std::stoll(who.id),
                       std::stoll(target.id), at_ms);
    });
    ASSERT_TRUE(stored) << stored.error();
  }
};

TEST_F(Moderation, TheCallersOwnRecordAndBlockList) {
  Player me = player("Blocker");
  Player first = player("Loud");
  Player second = player("Rude");
  Player other = player("Bystander");
  block(me, first, 1'700'000'000'000);
  block(me, second, 1'700'000'060'000);
  block(other, me, 1'700'000'000'000);

  json record = body_of(me.client.get("/api/team/moderation/mine"));
  EXPECT_EQ(record, json({{"reports", json::array()}, {"ratingsToday", {{"items", json::array()}}}}));

  json mine = body_of(me.client.get("/api/team/blocks"));
  EXPECT_GT(mine["limit"].get<int>(), 0);
  EXPECT_EQ(mine["items"], json::array({
                               {{"id", second.id}, {"username", "Rude"}, {"created_at", "2023-11-14T22:14:20.000Z"}},
                               {{"id", first.id}, {"username", "Loud"}, {"created_at", "2023-11-14T22:13:20.000Z"}},
                           }))
      << "newest first, ids as text";
  json theirs = body_of(other.client.get("/api/team/blocks"));
  ASSERT_EQ(theirs["items"].size(), 1u);
  EXPECT_EQ(theirs["items"][0]["id"], me.id) << "each caller sees only their own list";
  EXPECT_EQ(body_of(first.client.get("/api/team/blocks"))["items"], json::array());
}

TEST_F(Moderation, GuestsAreAskedToSignIn) {
  WebClient guest(app);
  for (const char* path : {"/api/team/moderation/mine", "/api/team/blocks"}) {
    auto res = guest.get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401) << path;
  }
}

}  // namespace
}  // namespace cv::service::testing
