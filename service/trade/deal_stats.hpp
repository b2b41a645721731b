#pragma once
// An item's deal figures over the last 30 days, from its deals: pure, no SQL.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "service/trade/market_model.hpp"

namespace cv::service::trade {

constexpr std::int64_t stats_window_ms = 30LL * 24 * 3'600'000;

// {deals30d, avgDealEq, medDealEq, minDealEq, maxDealEq, lastDealAt, byRank: [{rank, n, avg, med, min, max}]}
// over the unit worth of each deal; the deals are those of the window.
nlohmann::json deal_stats_json(const std::vector<Deal>& deals);

}  // namespace cv::service::trade
