#pragma once
// The riven part of a trader's public page, read on the page's connection.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "service/core/connection.hpp"
#include "service/trade/market.hpp"

namespace cv::service::riven {

struct TraderRivens {
  nlohmann::json rivens;  // the trader's open and claimed listings
  nlohmann::json deals;   // the other side written "***" unless the viewer was it
  nlohmann::json flakes;  // the flakes the trader caused
  std::int64_t deal_count = 0;
  std::int64_t flake_count = 0;
};

cv::result<TraderRivens> trader_rivens(const trade::Market& market, Connection& conn, std::int64_t trader,
                                       std::int64_t viewer);

}  // namespace cv::service::riven
