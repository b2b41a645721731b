#pragma once
// The signed-in user's figures on the personal centre: days since registration, inventory,
// rooms played, drops and credit. Reads the tables of the features before it; keeps none.
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::overview {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::overview
