#pragma once
// The market figures of catalogue items.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "service/core/clock.hpp"
#include "service/core/database.hpp"

namespace cv::service::trade {

// One item's public open orders: the cheapest sell and the dearest buy (0 without any) and how many
// of each there are.
struct SlugMarketStats {
  double sell_low = 0;
  double buy_high = 0;
  std::int64_t sell_count = 0;
  std::int64_t buy_count = 0;
};

class StatsStore {
 public:
  StatsStore(Database& db, Clock& clock) : db_(db), clock_(clock) {}

  // The figures of the slugs the catalogue knows, in the order asked; the others are left out.
  cv::result<std::vector<std::pair<std::string, SlugMarketStats>>> stats_of(std::span<const std::string> slugs);

 private:
  Database& db_;
  Clock& clock_;
};

}  // namespace cv::service::trade
