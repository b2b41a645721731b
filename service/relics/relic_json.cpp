/*
 * Turns relic, nickname, quote and setting records into the JSON objects that answers are made of.
 * Fields that already hold JSON text go through stored_json, so that they nest as values and not
 * as quoted strings. Only the conversions that do this can fail, which is why they return a result
 * and the others plain JSON.
 */
#include "service/relics/relic_json.hpp"

#include "service/core/stored_json.hpp"

namespace cv::service::relics {

using nlohmann::json;

cv::result<json> to_json(const Relic& relic) {
  json rewards = json::array();
  for (const auto& reward : relic.rewards) {
    auto chances = stored_json(reward.chances);
    // One unreadable chances text fails the whole relic, so no reward is dropped silently.
    if (!chances) return chances;
    rewards.push_back({{"name", reward.name},
                       {"nameEn", reward.name_en},
                       {"marketSlug", reward.market_slug},
                       {"ducats", reward.ducats},
                       {"rarity", reward.rarity},
                       {"chances", std::move(*chances)}});
  }
  return json{{"name", relic.name}, {"tier", relic.tier}, {"relicName", relic.code}, {"rewards", std::move(rewards)}};
}

json to_json(const Alias& alias) {
  return {{"alias", alias.alias}, {"target", alias.target}};
}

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

cv::result<json> profile_state_json(const std::vector<std::pair<std::string, std::string>>& settings) {
  // Starting from an object gives a user without settings {} here; a default-constructed json
  // would be null.
  json out = json::object();
  for (const auto& [key, value] : settings) {
    auto parsed = stored_json(value);
    if (!parsed) return parsed;
    out[key] = std::move(*parsed);
  }
  return json{{"settings", std::move(out)}};
}

}  // namespace cv::service::relics
