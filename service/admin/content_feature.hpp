#pragma once
// The staff side's content and settings: the feedback inbox, announcements, the title library
// with granting and revoking, the service's settings and the nickname dictionary. Every route
// asks for one console permission; every change is recorded with who made it and when, in the
// transaction of the change. Its records live in the tables of the features it administers
// (feedback, announce, titles, relics) and in the core's settings, so it comes after them and
// after "admin", whose record of decisions it writes.
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::admin {

FeatureSchema content_schema();
void register_content_routes(Router& router, Services& services);

}  // namespace cv::service::admin
