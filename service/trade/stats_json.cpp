/*
 * Turns one item's market figures into the JSON object the pages read, with 0 as the price of a
 * side that has no priced orders.
 */
#include "service/trade/stats_json.hpp"

namespace cv::service::trade {

nlohmann::json to_json(const SlugMarketStats& stats) {
  return {{"sellLow", stats.sell_low},
          {"buyHigh", stats.buy_high},
          {"sellCount", stats.sell_count},
          {"buyCount", stats.buy_count}};
}

}  // namespace cv::service::trade
