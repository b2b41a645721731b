/*
 * Binds the world feature's paths to their handlers, which share a single World through the shared
 * pointer. Module data and the stock list are open to read, subscriptions and player reports need
 * a user, and stale marks and test notifications need an administrator.
 */
#include <memory>

#include "service/world/adversary_routes.hpp"
#include "service/world/feature.hpp"
#include "service/world/module_routes.hpp"
#include "service/world/subscription_routes.hpp"

namespace cv::service::world {

void register_routes(Router& router, Services& services) {
  auto world = std::make_shared<World>(services);
  // The literal path first: the module pattern would take it for a module.
  router.get("/api/world/bounty-filters", Access::open, world, on_bounty_filters);
  // The captured text is the key on_module looks up. The keys in module_data are lower-case
  // letters; one with other characters would need a wider pattern.
  router.get("/api/world/([a-z]+)", Access::open, world, on_module);
  router.put("/api/admin/world/stale", Access::admin, world, on_mark_stale);

  router.get("/api/me/subscriptions", Access::user, world, on_subscriptions);
  router.put("/api/me/subscriptions", Access::user, world, on_put_subscription);
  router.del("/api/me/subscriptions", Access::user, world, on_delete_subscription);
  router.get("/api/me/subscriptions/active", Access::user, world, on_active_subscriptions);
  router.post("/api/admin/test-notify", Access::admin, world, on_test_notify);

  router.get("/api/adv/stock", Access::open, world, on_stock);
  router.post("/api/adv/stock", Access::user, world, on_report_stock);
  router.post("/api/adv/flag", Access::user, world, on_flag);
}

}  // namespace cv::service::world
