#pragma once
// Liveness answers for the boot page, the hot-fix wait and the pages' health flag: healthy
// only while the database still answers a real read.
#include "service/core/database.hpp"
#include "service/core/router.hpp"

namespace cv::service {

void register_health_routes(Router& router, Database& db);

}  // namespace cv::service
