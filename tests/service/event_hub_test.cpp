// The event hub on its own: bounded queues that drop a slow client instead of blocking the
// publisher, last frames that end one member's subscriptions, a cap, and a stop that ends all.
#include "service/core/event_hub.hpp"

#include <gtest/gtest.h>

namespace cv::service {
namespace {

using namespace std::chrono_literals;

Subscription::Next next_now(Subscription& s, Frame& out) {
  return s.next(std::chrono::steady_clock::now() + 10ms, out);
}

TEST(EventHub, ASlowClientIsDroppedAndLeavesTheHubWhileOthersKeepEveryFrame) {
  EventHub hub(10, 3);
  auto slow = hub.subscribe("room:1", 1);
  auto keen = hub.subscribe("room:1", 2);
  ASSERT_TRUE(slow && keen);
  Frame got;
  for (int i = 0; i < 5; ++i) {
    hub.publish("room:1", {"state", std::to_string(i), static_cast<std::uint64_t>(i + 1)});
    ASSERT_EQ(next_now(**keen, got), Subscription::Next::frame);
    EXPECT_EQ(got.data, std::to_string(i));
  }
  EXPECT_EQ(next_now(**slow, got), Subscription::Next::ended) << "the fourth frame overflowed its queue";
  slow->reset();
  EXPECT_EQ(hub.subscribers("room:1"), 1u);
  EXPECT_EQ(next_now(**keen, got), Subscription::Next::idle);
}

TEST(EventHub, FinishSendsALastFrameToOneMemberOnlyAndEndsIt) {
  EventHub hub(10, 3);
  auto kicked = hub.subscribe("room:1", 7);
  auto stays = hub.subscribe("room:1", 8);
  auto elsewhere = hub.subscribe("room:2", 7);
  hub.publish("room:1", {"state", "a"});
  hub.publish("room:1", {"state", "b"});
  hub.publish("room:1", {"state", "c"});
  hub.finish("room:1", 7, {"closed", "kicked"});
  Frame got;
  for (const char* data : {"a", "b", "c", "kicked"}) {
    ASSERT_EQ(next_now(**kicked, got), Subscription::Next::frame) << "a full queue still takes its last frame";
    EXPECT_EQ(got.data, data);
  }
  EXPECT_EQ(next_now(**kicked, got), Subscription::Next::ended);
  hub.publish("room:1", {"state", "d"});
  EXPECT_EQ(hub.subscribers("room:1", 7), 1u) << "ended but still held by its stream";
  EXPECT_EQ(next_now(**stays, got), Subscription::Next::ended) << "the fourth frame dropped it, queue and all";
  EXPECT_EQ(next_now(**elsewhere, got), Subscription::Next::idle) << "another room heard nothing";
}

TEST(EventHub, RefusesPastItsCapAndStopEndsEverySubscription) {
  EventHub hub(2, 8);
  auto one = hub.subscribe("a", 1);
  auto two = hub.subscribe("b", 2);
  ASSERT_TRUE(one && two);
  EXPECT_FALSE(hub.subscribe("c", 3));
  two->reset();
  auto three = hub.subscribe("c", 3);
  ASSERT_TRUE(three) << "a subscription that ended frees its place";
  hub.publish("a", {"state", "queued"});
  hub.stop();
  Frame got;
  EXPECT_EQ((*one)->next(std::chrono::steady_clock::now() + 10s, got), Subscription::Next::ended)
      << "a stop ends at once, queued frames or not";
  EXPECT_EQ(next_now(**three, got), Subscription::Next::ended);
  EXPECT_FALSE(hub.subscribe("a", 1));
}

}  // namespace
}  // namespace cv::service
