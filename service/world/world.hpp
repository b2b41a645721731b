#pragma once
// What the world routes share for the service's life, and how a user is told of an event.
#include <cstdint>
#include <memory>

#include "service/core/services.hpp"
#include "service/team/notification_store.hpp"
#include "service/world/adversary_store.hpp"
#include "service/world/stale_store.hpp"
#include "service/world/subscription_store.hpp"
#include "service/world/subscription_watch.hpp"
#include "service/world/world_events.hpp"

namespace cv::service::world {

struct World {
  explicit World(Services& s);

  Services& services;
  StaleStore stale;
  SubscriptionStore subscriptions;
  AdversaryStore adversary;
  team::NotificationStore notifications;
  // Last: its thread uses the stores above.
  std::unique_ptr<SubscriptionWatch> watch;
};

// Stores a "world" notification for the user and sends it to the user's pages.
cv::status tell_world(World& world, std::int64_t user_id, const Telling& telling, bool test = false);

}  // namespace cv::service::world
