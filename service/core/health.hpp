#pragma once
// Liveness answers for the boot page, the hot-fix wait and the pages' health flag: healthy
// only while the database still answers a real read.
#include <httplib.h>

#include "service/core/database.hpp"

namespace cv::service {

void register_health_routes(httplib::Server& routes, Database& db);

}  // namespace cv::service
