/*
 * Connects the URL paths for the mod catalogue and for builds to their handlers, giving each path
 * its access level. Handlers share two long-lived objects, held by shared pointers that the routes
 * keep after this function returns.
 */
#include <memory>

#include "service/builds/build_routes.hpp"
#include "service/builds/catalog_routes.hpp"
#include "service/builds/feature.hpp"

namespace cv::service::builds {

void register_routes(Router& router, Services& services) {
  auto catalog = std::make_shared<CatalogStore>(services.db);
  auto builds = std::make_shared<Builds>(Builds{BuildStore(services.db), CatalogStore(services.db), services.clock});
  router.get("/api/mods/catalog", Access::open, catalog, on_catalog);
  router.get("/api/mods/objects", Access::open, catalog, on_objects);
  router.plain_get("/api/mods/icon", [catalog](const Call& call) { return mod_icon(*catalog, call); });
  // This path also fits the one-segment build pattern below, so it is registered ahead of it.
  router.get("/api/builds/helminth", Access::open, catalog, on_helminth);
  router.get("/api/builds", Access::user, builds, on_list);
  router.post("/api/builds", Access::user, builds, on_create);
  router.get("/api/builds/([^/]+)", Access::open, builds, on_get);
  router.put("/api/builds/([^/]+)", Access::user, builds, on_update);
  router.del("/api/builds/([^/]+)", Access::user, builds, on_delete);
  // A group of [^/]+ cannot cross a slash, so the plain build pattern does not take in this longer
  // path.
  router.post("/api/builds/([^/]+)/like", Access::user, builds, on_like);
}

}  // namespace cv::service::builds
