#pragma once
// The market figures in the shape the pages read.
#include <nlohmann/json.hpp>

#include "service/trade/stats_store.hpp"

namespace cv::service::trade {

// {sellLow, buyHigh, sellCount, buyCount}
nlohmann::json to_json(const SlugMarketStats& stats);

}  // namespace cv::service::trade
