/*
 * Connects the relic feature's paths to their handlers, each with the access it asks for and the
 * shared object it works on. One RelicStore serves the table and nickname paths, and one Market
 * serves both quote paths.
 */
#include <memory>

#include "service/relics/feature.hpp"
#include "service/relics/market_routes.hpp"
#include "service/relics/profile_routes.hpp"
#include "service/relics/table_routes.hpp"

namespace cv::service::relics {

void register_routes(Router& router, Services& services) {
  auto relic_store = std::make_shared<RelicStore>(services.db);
  // Each call makes a separate KeptTable, so the drop table and the catalogue never share a kept
  // answer, though both read through the same store.
  auto kept = [&](cv::result<std::string> (*build)(RelicStore&)) {
    return std::make_shared<KeptTable>(relic_store, build);
  };
  router.get("/api/relics", Access::open, kept(relic_table_text), on_kept_table);
  router.get("/api/aliases", Access::open, relic_store, on_aliases);
  router.get("/api/market/catalog", Access::open, kept(catalog_text), on_kept_table);

  auto market = std::make_shared<Market>(services);
  router.get("/api/market/quotes", Access::open, market, on_quotes);
  router.put("/api/admin/market/quotes/([a-z0-9_]{1,120})", Access::admin, market, on_force_status);

  auto profiles = std::make_shared<ProfileStore>(services.db);
  router.get("/api/profile/state", Access::user, profiles, on_profile_state);
  router.put("/api/profile/settings/([^/]+)", Access::user, profiles, on_put_setting);
}

}  // namespace cv::service::relics
