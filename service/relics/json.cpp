/*
 * Turns relic data, quotes and user settings into the JSON the pages receive. Lists start as
 * explicit arrays or objects, so empty ones come out as [] or {} and not as null.
 */
#include "service/relics/json.hpp"

namespace cv::service::relics {

using nlohmann::json;

json to_json(const Relic& relic) {
  json rewards = json::array();
  for (const auto& reward : relic.rewards) {
    rewards.push_back({{"name", reward.name},
                       {"nameEn", reward.name_en},
                       {"marketSlug", reward.market_slug},
                       {"ducats", reward.ducats},
                       {"rarity", reward.rarity},
                       {"chances", json::parse(reward.chances)}});
  }
  return {{"name", relic.name}, {"tier", relic.tier}, {"relicName", relic.code}, {"rewards", std::move(rewards)}};
}

json to_json(const Alias& alias) { return {{"alias", alias.alias}, {"target", alias.target}}; }

json to_json(const Quote& quote) {
  json top10 = json::array();
  for (const auto& sample : quote.top10) top10.push_back({{"price", sample.price}, {"volume", sample.volume}});
  return {{"slug", quote.slug},
          {"price", quote.price},
          {"ducats", quote.ducats},
          {"status", quote.status},
          {"fetchedAt", quote.fetched_at ? json(*quote.fetched_at) : json(nullptr)},
          {"lastError", quote.last_error ? json(*quote.last_error) : json(nullptr)},
          {"top10", std::move(top10)}};
}

json profile_state_json(const std::vector<std::pair<std::string, std::string>>& settings) {
  json out = json::object();
  // Each stored value is JSON text as well; if a key came twice, the later value would win.
  for (const auto& [key, value] : settings) out[key] = json::parse(value);
  return {{"settings", std::move(out)}};
}

}  // namespace cv::service::relics
