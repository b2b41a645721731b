/*
 * Works out price extremes and order counts for each requested catalogue item. The clock is read
 * once, so all items are judged at the same moment, and the first database error drops the whole
 * result.
 */
#include "service/trade/stats_store.hpp"

#include <tuple>

namespace cv::service::trade {

cv::result<std::vector<std::pair<std::string, SlugMarketStats>>> StatsStore::stats_of(
    std::span<const std::string> slugs) {
  std::int64_t now = clock_.now_ms();
  return db_.with([&](Connection& conn) -> cv::result<std::vector<std::pair<std::string, SlugMarketStats>>> {
    std::vector<std::pair<std::string, SlugMarketStats>> out;
    for (const auto& slug : slugs) {
      // This lookup tells an unknown slug, which is left out, from a known item without orders,
      // which is reported with zeros.
      auto known = conn.value<std::int64_t>("SELECT 1 FROM market_items WHERE slug = ?", slug);
      if (!known) return cv::fail(known.error());
      if (!known->has_value()) continue;
      // A CASE without ELSE gives NULL, which min, max and count skip, so one query serves both
      // directions. Sells at 12 and 9 with a buy at 7 give 9, 7, 2 and 1. An order without a
      // plat_eq is counted but does not affect the prices.
      auto figures = conn.row<std::tuple<double, double, std::int64_t, std::int64_t>>(
          "SELECT coalesce(min(CASE WHEN direction = 'sell' THEN plat_eq END), 0),"
          " coalesce(max(CASE WHEN direction = 'buy' THEN plat_eq END), 0),"
          " count(CASE WHEN direction = 'sell' THEN 1 END), count(CASE WHEN direction = 'buy' THEN 1 END)"
          " FROM trade_orders WHERE slug = ? AND status = 'open' AND visible = 1 AND public_at <= ?",
          slug, now);
      if (!figures) return cv::fail(figures.error());
      SlugMarketStats stats;
      // The fields are tied by position and must follow the order of the SELECT columns.
      if (*figures) std::tie(stats.sell_low, stats.buy_high, stats.sell_count, stats.buy_count) = **figures;
      out.emplace_back(slug, stats);
    }
    return out;
  });
}

}  // namespace cv::service::trade
