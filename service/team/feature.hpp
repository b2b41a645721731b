#pragma once
// Team rooms and what hangs off them: rooms with their seats, rounds, chat and per-room event
// stream, and each user's notification list, which the page frame's bell shows and edits.
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::team {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::team
