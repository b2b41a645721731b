/*
 * Sets up the stores and starts the watch, whose tellings go through tell_world: stored as a
 * notification first, then published to the user's topic.
 */
#include "service/world/world.hpp"

#include "service/core/user_topic.hpp"
#include "service/social/social_json.hpp"

namespace cv::service::world {

World::World(Services& s) : services(s), stale(s.db), subscriptions(s.db), adversary(s.db), notifications(s.db) {
  // The callback and the stop hook both hold this, so a World must stay at one address while they
  // can run.
  watch = std::make_unique<SubscriptionWatch>(
      subscriptions, s.clock,
      [this](std::int64_t user, const Telling& telling) { return tell_world(*this, user, telling); });
  s.shutdown.on_stop([this] { watch->stop(); });
}

cv::status tell_world(World& world, std::int64_t user_id, const Telling& telling, bool test) {
  team::NewNotification item{"world", telling.title, telling.body, telling.link, "{}"};
  auto stored = world.notifications.add(user_id, item, world.services.clock.now_ms());
  // Nothing is published unless it was stored.
  if (!stored) return cv::fail(stored.error());
  world.services.hub.publish(user_topic(user_id), {"notification", social::notification_frame(*stored, test).dump()});
  return cv::ok();
}

}  // namespace cv::service::world
