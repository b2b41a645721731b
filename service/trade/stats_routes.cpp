/*
 * Answers a statistics request by checking the slug list, reading the figures and keying them by
 * slug; a refused list never reaches the database.
 */
#include "service/trade/stats_routes.hpp"

#include "service/trade/stats_json.hpp"
#include "service/trade/stats_rules.hpp"

namespace cv::service::trade {

cv::result<Reply> on_stats(StatsStore& store, Call& call) {
  StatsQuery query = stats_query(call.query("slugs"));
  if (query.refusal) return Reply(*query.refusal);
  auto found = store.stats_of(query.slugs);
  if (!found) return cv::fail(found.error());
  // Starting from an object makes the answer {} rather than null when no slug is known.
  nlohmann::json stats = nlohmann::json::object();
  for (const auto& [slug, figures] : *found) stats[slug] = to_json(figures);
  return Reply({{"stats", std::move(stats)}});
}

}  // namespace cv::service::trade
