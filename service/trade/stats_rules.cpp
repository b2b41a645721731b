/*
 * Turns the raw slugs parameter into either a usable list or a refusal, leaving the splitting and
 * the check of each entry to the relics rules and adding the limits on the list's size.
 */
#include "service/trade/stats_rules.hpp"

#include "service/relics/market_rules.hpp"
#include "service/trade/errors.hpp"

namespace cv::service::trade {
namespace {

StatsQuery refused(std::string_view code, std::string text) {
  return {{}, Refusal{400, std::string(code), std::move(text)}};
}

}  // namespace

StatsQuery stats_query(const std::optional<std::string>& slugs) {
  auto split = relics::split_slugs(slugs.value_or(""));
  if (!split) return refused(errors::bad_slugs, split.error());
  if (split->empty()) return refused(errors::bad_slugs, "缺少参数 slugs");
  // The limit applies to the list after splitting: 60 slugs pass and 61 are refused.
  if (split->size() > max_stats_slugs) {
    return refused(errors::too_many_slugs, "一次最多查询 " + std::to_string(max_stats_slugs) + " 个物品，收到 " +
                                               std::to_string(split->size()) + " 个");
  }
  return {std::move(*split), std::nullopt};
}

}  // namespace cv::service::trade
