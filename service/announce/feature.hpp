#pragma once
// Site announcements: the live ones under the title bar, the ended ones as history, and which
// of them each user has seen. Administrators publish them from the console; nothing is seeded.
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::announce {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::announce
