#pragma once
// Titles: the catalogue of honorific names with a colour, which users own and wear one at a
// time; rooms and friends lists show the worn one beside the name.
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::titles {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::titles
