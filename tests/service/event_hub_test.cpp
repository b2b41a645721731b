// The event hub on its own: bounded queues that drop a slow client instead of blocking the
// publisher, last frames that end one member's subscriptions, caps in all, per member and per
// topic, wake-ups for whoever serves a subscription, and a stop that ends all.
#include "service/core/event_hub.hpp"

#include <gtest/gtest.h>

namespace cv::service {
namespace {

// The limits are, in order, subscriptions in all, per member and per topic. The last two are set
// high enough that tests using this meet only the first.
HubLimits roomy(std::size_t subscriptions = 10) {
  return {subscriptions, 10, 10};
}

TEST(EventHub, ASlowClientIsDroppedAndLeavesTheHubWhileOthersKeepEveryFrame) {
  // The second argument is how many frames a subscription may queue. The slow client never takes
  // any: frames 0, 1 and 2 fill its queue and frame 3 ends it, while the keen one empties its
  // queue after each publish.
  EventHub hub(roomy(), 3);
  auto slow = hub.subscribe("room:1", 1);
  auto keen = hub.subscribe("room:1", 2);
  ASSERT_TRUE(slow && keen);
  Frame got;
  for (int i = 0; i < 5; ++i) {
    hub.publish("room:1", {"state", std::to_string(i), static_cast<std::uint64_t>(i + 1)});
    ASSERT_EQ((*keen)->take(got), Subscription::Next::frame);
    EXPECT_EQ(got.data, std::to_string(i));
  }
  EXPECT_EQ((*slow)->take(got), Subscription::Next::ended) << "the fourth frame overflowed its queue";
  // Letting go of the handle is what removes the subscription from the hub's count.
  slow->reset();
  EXPECT_EQ(hub.subscribers("room:1"), 1u);
  EXPECT_EQ((*keen)->take(got), Subscription::Next::idle);
}

TEST(EventHub, FinishSendsALastFrameToOneMemberOnlyAndEndsIt) {
  EventHub hub(roomy(), 3);
  auto kicked = hub.subscribe("room:1", 7);
  auto stays = hub.subscribe("room:1", 8);
  auto elsewhere = hub.subscribe("room:2", 7);
  hub.publish("room:1", {"state", "a"});
  hub.publish("room:1", {"state", "b"});
  hub.publish("room:1", {"state", "c"});
  // The queue is full with a, b and c, and the last frame is still added as a fourth. An ordinary
  // publish at this point would drop the subscriber instead, as happens to the other member below.
  hub.finish("room:1", 7, {"closed", "kicked"});
  Frame got;
  for (const char* data : {"a", "b", "c", "kicked"}) {
    ASSERT_EQ((*kicked)->take(got), Subscription::Next::frame) << "a full queue still takes its last frame";
    EXPECT_EQ(got.data, data);
  }
  EXPECT_EQ((*kicked)->take(got), Subscription::Next::ended);
  // Member 7 has ended and gets nothing more. For member 8, who has read nothing, this is the
  // fourth frame in a queue of three.
  hub.publish("room:1", {"state", "d"});
  EXPECT_EQ(hub.subscribers("room:1", 7), 1u) << "ended but still held by its stream";
  EXPECT_EQ((*stays)->take(got), Subscription::Next::ended) << "the fourth frame dropped it, queue and all";
  EXPECT_EQ((*elsewhere)->take(got), Subscription::Next::idle) << "another room heard nothing";
}

TEST(EventHub, RefusesPastItsCapAndStopEndsEverySubscription) {
  EventHub hub(roomy(2), 8);
  auto one = hub.subscribe("a", 1);
  auto two = hub.subscribe("b", 2);
  ASSERT_TRUE(one && two);
  EXPECT_FALSE(hub.subscribe("c", 3));
  // Frees one of the two places, so the next attempt on the same topic succeeds.
  two->reset();
  auto three = hub.subscribe("c", 3);
  ASSERT_TRUE(three) << "a subscription that ended frees its place";
  hub.publish("a", {"state", "queued"});
  // Unlike finish, which lets queued frames be read first, a stop discards them.
  hub.stop();
  Frame got;
  EXPECT_EQ((*one)->take(got), Subscription::Next::ended) << "a stop ends at once, queued frames or not";
  EXPECT_EQ((*three)->take(got), Subscription::Next::ended);
  EXPECT_FALSE(hub.subscribe("a", 1));
}

// A member's new subscription past its cap ends its oldest open one, on any topic; other
// members keep theirs.
TEST(EventHub, AMembersSubscriptionPastItsCapEndsItsOldest) {
  // Three subscriptions per member. Member 5 fills them across two topics, and the fourth ends the
  // first one, which then no longer counts although its handle is still held. The fifth therefore
  // ends the second.
  EventHub hub({100, 3, 100}, 8);
  auto first = hub.subscribe("room:1", 5);
  auto second = hub.subscribe("user:5", 5);
  auto third = hub.subscribe("room:1", 5);
  auto other = hub.subscribe("room:1", 6);
  ASSERT_TRUE(first && second && third && other);
  Frame got;
  auto fourth = hub.subscribe("room:2", 5);
  ASSERT_TRUE(fourth);
  EXPECT_EQ((*first)->take(got), Subscription::Next::ended) << "the oldest made room";
  for (auto* kept : {&second, &third, &fourth, &other}) EXPECT_EQ((**kept)->take(got), Subscription::Next::idle);
  auto fifth = hub.subscribe("room:1", 5);
  ASSERT_TRUE(fifth);
  EXPECT_EQ((*second)->take(got), Subscription::Next::ended) << "an ended one is no longer counted";
  EXPECT_EQ((*third)->take(got), Subscription::Next::idle);
}

TEST(EventHub, ATopicRefusesListenersPastItsCapUntilOneLeavesOrEnds) {
  // Two listeners per topic. Unlike the cap per member, this one refuses the newcomer and ends
  // nobody.
  EventHub hub({100, 100, 2}, 8);
  auto one = hub.subscribe("room:1", 1);
  auto two = hub.subscribe("room:1", 2);
  ASSERT_TRUE(one && two);
  EXPECT_FALSE(hub.subscribe("room:1", 3));
  EXPECT_TRUE(hub.subscribe("room:2", 3)) << "another topic has its own cap";
  one->reset();
  auto three = hub.subscribe("room:1", 3);
  ASSERT_TRUE(three);
  EXPECT_FALSE(hub.subscribe("room:1", 4));
  hub.finish("room:1", 2, {"closed", "kicked"});
  EXPECT_TRUE(hub.subscribe("room:1", 4)) << "one that ended is on its way out, though its stream still holds it";
}

// Whoever serves a subscription is woken after each frame and at its end, never before it asked.
TEST(EventHub, WakesTheSubscriptionsServerForFramesAndTheEnd) {
  EventHub hub(roomy(), 8);
  auto listening = hub.subscribe("room:1", 1);
  ASSERT_TRUE(listening);
  // Queued before a wake-up is registered: it causes no wake but is still there to be read at the
  // end.
  hub.publish("room:1", {"state", "before"});
  int wakes = 0;
  (*listening)->on_wake([&wakes] { ++wakes; });
  hub.publish("room:1", {"state", "after"});
  hub.publish("room:2", {"state", "elsewhere"});
  EXPECT_EQ(wakes, 1);
  // Without a member the finish applies to everyone on the topic. It wakes twice, once for the
  // frame and once for the end, which takes the count from 1 to 3.
  hub.finish("room:1", std::nullopt, {"closed", "dissolved"});
  EXPECT_EQ(wakes, 3) << "the last frame and the end";
  Frame got;
  for (const char* data : {"before", "after", "dissolved"}) {
    ASSERT_EQ((*listening)->take(got), Subscription::Next::frame);
    EXPECT_EQ(got.data, data);
  }
  EXPECT_EQ((*listening)->take(got), Subscription::Next::ended);
}

}  // namespace
}  // namespace cv::service
