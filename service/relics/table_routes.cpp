/*
 * Builds the drop table, catalogue and nickname answers from the relic store. The two table
 * builders return finished text, which on_kept_table obtains through the cache of its KeptTable,
 * while on_aliases queries the store on each call. A failed query or an unreadable stored text
 * fails the whole answer, so no shortened list goes out.
 */
#include "service/relics/table_routes.hpp"

#include "service/core/compression.hpp"
#include "service/core/stored_json.hpp"
#include "service/relics/relic_json.hpp"

namespace cv::service::relics {
namespace {

using nlohmann::json;

// Without a loaded seed there is nothing to wait for: the tables only fill at start-up.
json fetched_at(const std::optional<SeedStamp>& stamp) {
  return stamp ? json(stamp->loaded_at) : json(nullptr);
}

}  // namespace

cv::result<std::string> relic_table_text(RelicStore& store) {
  auto stamp = store.stamp();
  if (!stamp) return cv::fail(stamp.error());
  auto relics = store.relics();
  if (!relics) return cv::fail(relics.error());
  json data = json::array();
  for (const auto& relic : *relics) {
    auto entry = to_json(relic);
    if (!entry) return cv::fail(entry.error());
    data.push_back(std::move(*entry));
  }
  // An empty table is reported as an error status inside a successful answer, not as a failed
  // call. The status is settled before data is moved from below.
  const char* status = *stamp && !data.empty() ? "ok" : "error";
  return json_text({{"status", status}, {"fetchedAt", fetched_at(*stamp)}, {"data", std::move(data)}});
}

cv::result<std::string> catalog_text(RelicStore& store) {
  auto stamp = store.stamp();
  if (!stamp) return cv::fail(stamp.error());
  auto bodies = store.catalog();
  if (!bodies) return cv::fail(bodies.error());
  json items = json::array();
  for (const auto& body : *bodies) {
    auto item = stored_json(body);
    if (!item) return cv::fail(item.error());
    items.push_back(std::move(*item));
  }
  // Taken before items is moved into the answer. The count is also read in time, because a braced
  // list is evaluated from left to right.
  bool held = !items.empty();
  return json_text({{"count", items.size()},
                    {"status", held ? "ok" : "error"},
                    {"fetchedAt", fetched_at(*stamp)},
                    {"error", held ? json(nullptr) : json("市场目录尚未载入")},
                    {"items", std::move(items)}});
}

cv::result<Reply> on_kept_table(KeptTable& table, Call& call) {
  // The builder is passed as a callback, so the store is read only if the cache calls it.
  auto kept = table.cache.get(call.accepted_coding(), [&] { return table.build(*table.store); });
  if (!kept) return cv::fail(kept.error());
  // The reply names the coding of the text the cache returned, which describes the body even if it
  // differs from the coding asked for.
  return Reply::kept(kept->text, std::string(coding_name(kept->coding)));
}

cv::result<Reply> on_aliases(RelicStore& store, Call&) {
  auto aliases = store.aliases();
  if (!aliases) return cv::fail(aliases.error());
  // Starting from an array makes an empty dictionary answer [] and not null.
  json list = json::array();
  for (const auto& alias : *aliases) list.push_back(to_json(alias));
  return Reply({{"aliases", std::move(list)}});
}

}  // namespace cv::service::relics
