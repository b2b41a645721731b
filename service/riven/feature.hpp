#pragma once
// The riven pages' service side: text recognition of game screenshots, which the riven page,
// the room's screenshot dialog and the adversary module send their images to, and the riven
// market: the listings the riven page puts up, the claims on them and the deals and flakes
// they end in.
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::riven {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::riven
