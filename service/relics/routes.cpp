#include "service/relics/routes.hpp"

#include <memory>

#include "service/core/json_reply.hpp"
#include "service/relics/answer_cache.hpp"
#include "service/relics/feature.hpp"
#include "service/relics/json.hpp"
#include "service/relics/relic_store.hpp"

namespace cv::service::relics {
namespace {

using nlohmann::json;

// Without a loaded seed there is nothing to wait for: the tables only fill at start-up.
json fetched_at(const std::optional<SeedStamp>& stamp) { return stamp ? json(stamp->loaded_at) : json(nullptr); }

cv::result<std::string> relic_table_text(RelicStore& store) {
  auto stamp = store.stamp();
  if (!stamp) return cv::fail(stamp.error());
  auto relics = store.relics();
  if (!relics) return cv::fail(relics.error());
  json data = json::array();
  for (const auto& relic : *relics) data.push_back(to_json(relic));
  const char* status = *stamp && !data.empty() ? "ok" : "error";
  return json_text({{"status", status}, {"fetchedAt", fetched_at(*stamp)}, {"data", std::move(data)}});
}

cv::result<std::string> catalog_text(RelicStore& store) {
  auto stamp = store.stamp();
  if (!stamp) return cv::fail(stamp.error());
  auto bodies = store.catalog();
  if (!bodies) return cv::fail(bodies.error());
  json items = json::array();
  for (const auto& body : *bodies) items.push_back(json::parse(body));
  bool held = !items.empty();
  return json_text({{"count", items.size()},
                    {"status", held ? "ok" : "error"},
                    {"fetchedAt", fetched_at(*stamp)},
                    {"error", held ? json(nullptr) : json("市场目录尚未载入")},
                    {"items", std::move(items)}});
}

cv::result<std::string> aliases_text(RelicStore& store) {
  auto aliases = store.aliases();
  if (!aliases) return cv::fail(aliases.error());
  json list = json::array();
  for (const auto& alias : *aliases) list.push_back(to_json(alias));
  return json_text({{"aliases", std::move(list)}});
}

// One path whose answer is built from the seed's tables once.
void serve_once(Router& router, const std::string& path, std::shared_ptr<RelicStore> store,
                cv::result<std::string> (*build)(RelicStore&)) {
  auto cache = std::make_shared<AnswerCache>();
  router.get(path, Access::open, [store, cache, build](Call& call) {
    auto kept = cache->get(accepted_coding(call.req), [&] { return build(*store); });
    if (!kept) return send_internal_error(call.res, kept.error());
    send_json_text(call.res, *kept->text);
    mark_compressed(call.res, kept->coding);
  });
}

}  // namespace

void register_table_routes(Router& router, Services& services) {
  auto store = std::make_shared<RelicStore>(services.db);
  serve_once(router, "/api/relics", store, relic_table_text);
  serve_once(router, "/api/aliases", store, aliases_text);
  serve_once(router, "/api/market/catalog", store, catalog_text);
}

void register_routes(Router& router, Services& services) {
  register_table_routes(router, services);
  register_market_routes(router, services);
  register_profile_routes(router, services);
}

}  // namespace cv::service::relics
