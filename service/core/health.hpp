#pragma once
// Liveness answers for the boot page, the hot-fix wait and the pages' health flag.
#include <httplib.h>

namespace cv::service {

void register_health_routes(httplib::Server& routes);

}  // namespace cv::service
