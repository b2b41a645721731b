/*
 * Connects the inventory's paths to their handlers, all requiring user access.
 */
#include <memory>

#include "service/inventory/feature.hpp"
#include "service/inventory/item_routes.hpp"

namespace cv::service::inventory {

void register_routes(Router& router, Services& services) {
  // The routes share this one object. It keeps references to the database and the clock, so both
  // must outlive the routes.
  auto inventory = std::make_shared<Inventory>(Inventory{InventoryStore(services.db), services.clock});
  router.get("/api/inventory", Access::user, inventory, on_list);
  router.put("/api/inventory/items", Access::user, inventory, on_set);
  router.post("/api/inventory/items/adjust", Access::user, inventory, on_adjust);
  router.del("/api/inventory/items", Access::user, inventory, on_remove);
  router.post("/api/inventory/items/batch", Access::user, inventory, on_batch);
}

}  // namespace cv::service::inventory
