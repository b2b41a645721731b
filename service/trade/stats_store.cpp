#include "service/trade/stats_store.hpp"

namespace cv::service::trade {

// No one can post an order yet, so every known item's book is empty.
cv::result<std::vector<std::pair<std::string, SlugMarketStats>>> StatsStore::stats_of(
    std::span<const std::string> slugs) {
  return db_.with([&](Connection& conn) -> cv::result<std::vector<std::pair<std::string, SlugMarketStats>>> {
    std::vector<std::pair<std::string, SlugMarketStats>> out;
    for (const auto& slug : slugs) {
      auto known = conn.value<std::int64_t>("SELECT 1 FROM market_items WHERE slug = ?", slug);
      if (!known) return cv::fail(known.error());
      if (known->has_value()) out.emplace_back(slug, SlugMarketStats{});
    }
    return out;
  });
}

}  // namespace cv::service::trade
