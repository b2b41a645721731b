#include <memory>

#include "service/trade/feature.hpp"
#include "service/trade/stats_routes.hpp"

namespace cv::service::trade {

void register_routes(Router& router, Services& services) {
  router.get("/api/trade/stats", Access::open, std::make_shared<StatsStore>(services.db), on_stats);
}

}  // namespace cv::service::trade
