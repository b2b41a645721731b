#pragma once
// The staff side of the service: the console's overview, the user directory, roles, the report
// queue, penalties and appeals. Every route asks for one console permission; every decision is
// recorded with who made it and when. Comes after the features whose tables it reads and decides
// (accounts, credit, social reports, rooms, moderation).
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::admin {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::admin
