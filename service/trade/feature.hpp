#pragma once
// The players' item market. For now only its figures per item, which the price dictionary
// shows beside the outside market's quotes; orders, claims and deals come with trading.
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::trade {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::trade
