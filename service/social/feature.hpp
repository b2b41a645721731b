#pragma once
// Friends and what hangs off them: friend requests, groups, presence, direct messages, the
// own looking-for-group note and signature, squads and knocks on rooms, reports of players,
// notification preferences, and the per-user event stream that carries all of it live.
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::social {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::social
