#pragma once
// The players' item market: orders, claims on them, the deals and flakes they end in, each
// item's book and figures, and the traders' public pages.
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::trade {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::trade
