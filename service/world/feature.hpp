#pragma once
// The game world: the hub's thirteen modules and their status, made here from the real game
// data; players' subscriptions to world events and their notifications; the crowd-reported
// bonuses of the adversary vendors' weapons.
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::world {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::world
