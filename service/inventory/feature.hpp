#pragma once
// Each user's inventory of game items: names the relic tables know, with hand-entered
// quantities.
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::inventory {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::inventory
