#include "service/relics/routes.hpp"

#include <memory>

#include "service/core/json_reply.hpp"
#include "service/relics/feature.hpp"
#include "service/relics/json.hpp"
#include "service/relics/relic_store.hpp"

namespace cv::service::relics {
namespace {

using nlohmann::json;

// Without a loaded seed there is nothing to wait for: the tables only fill at start-up.
json fetched_at(const std::optional<SeedStamp>& stamp) { return stamp ? json(stamp->loaded_at) : json(nullptr); }

void on_relics(RelicStore& store, Call& call) {
  auto stamp = store.stamp();
  if (!stamp) return send_internal_error(call.res, stamp.error());
  auto relics = store.relics();
  if (!relics) return send_internal_error(call.res, relics.error());
  json data = json::array();
  for (const auto& relic : *relics) data.push_back(to_json(relic));
  const char* status = *stamp && !data.empty() ? "ok" : "error";
  send_json(call.res, {{"status", status}, {"fetchedAt", fetched_at(*stamp)}, {"data", std::move(data)}});
}

void on_aliases(RelicStore& store, Call& call) {
  auto aliases = store.aliases();
  if (!aliases) return send_internal_error(call.res, aliases.error());
  json list = json::array();
  for (const auto& alias : *aliases) list.push_back(to_json(alias));
  send_json(call.res, {{"aliases", std::move(list)}});
}

void on_catalog(RelicStore& store, Call& call) {
  auto stamp = store.stamp();
  if (!stamp) return send_internal_error(call.res, stamp.error());
  auto bodies = store.catalog();
  if (!bodies) return send_internal_error(call.res, bodies.error());
  json items = json::array();
  for (const auto& body : *bodies) items.push_back(json::parse(body));
  bool held = !items.empty();
  send_json(call.res, {{"count", items.size()},
                       {"status", held ? "ok" : "error"},
                       {"fetchedAt", fetched_at(*stamp)},
                       {"error", held ? json(nullptr) : json("市场目录尚未载入")},
                       {"items", std::move(items)}});
}

}  // namespace

void register_table_routes(Router& router, Services& services) {
  auto store = std::make_shared<RelicStore>(services.db);
  router.get("/api/relics", Access::open, [store](Call& call) { on_relics(*store, call); });
  router.get("/api/aliases", Access::open, [store](Call& call) { on_aliases(*store, call); });
  router.get("/api/market/catalog", Access::open, [store](Call& call) { on_catalog(*store, call); });
}

void register_routes(Router& router, Services& services) {
  register_table_routes(router, services);
  register_market_routes(router, services);
  register_profile_routes(router, services);
}

}  // namespace cv::service::relics
