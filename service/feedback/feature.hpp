#pragma once
// Feedback from the players: a kind, a text and an optional JPEG screenshot, kept for the
// administrators, who read and mark it in the console (feedback_store.hpp).
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::feedback {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::feedback
