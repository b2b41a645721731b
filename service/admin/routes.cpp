#include "service/admin/feature.hpp"

namespace cv::service::admin {

void register_routes(Router& router, Services& services) {
  (void)router;
  (void)services;
}

}  // namespace cv::service::admin
