/*
 * Boils a list of deals down to average, median, minimum and maximum, once overall and once per
 * rank. Each deal weighs the same whatever its quantity, since just its unit worth is collected.
 */
#include "service/trade/deal_stats.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "service/core/clock.hpp"

namespace cv::service::trade {
namespace {

using nlohmann::json;

double two_places(double value) {
  return std::round(value * 100) / 100;
}

struct Figures {
  double avg = 0, med = 0, min = 0, max = 0;
};

// Takes a copy because it sorts. An empty list gives all zeros, which also avoids dividing by
// zero.
Figures figures_of(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  double sum = 0;
  for (double v : values) sum += v;
  std::size_t n = values.size();
  // For an even count the two middle values are averaged: 4, 6, 10, 20 gives (6 + 10) / 2 = 8.
  double med = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {two_places(sum / static_cast<double>(n)), two_places(med), values.front(), values.back()};
}

}  // namespace

json deal_stats_json(const std::vector<Deal>& deals) {
  std::vector<double> all;
  // An empty optional orders before any number, so deals without a rank form the first group.
  std::map<std::optional<std::int64_t>, std::vector<double>> by_rank;
  std::int64_t last = 0;
  for (const auto& deal : deals) {
    all.push_back(deal.unit_eq);
    by_rank[deal.rank].push_back(deal.unit_eq);
    last = std::max(last, deal.at);
  }
  Figures total = figures_of(all);
  json ranks = json::array();
  for (const auto& [rank, values] : by_rank) {
    Figures f = figures_of(values);
    ranks.push_back({{"rank", rank ? json(*rank) : json(nullptr)},
                     {"n", values.size()},
                     {"avg", f.avg},
                     {"med", f.med},
                     {"min", f.min},
                     {"max", f.max}});
  }
  // A `last` still at 0 means there were no deals, and is sent as null.
  return {{"deals30d", deals.size()},  {"avgDealEq", total.avg},
          {"medDealEq", total.med},    {"minDealEq", total.min},
          {"maxDealEq", total.max},    {"lastDealAt", last ? json(iso_utc_millis(last)) : json(nullptr)},
          {"byRank", std::move(ranks)}};
}

}  // namespace cv::service::trade
