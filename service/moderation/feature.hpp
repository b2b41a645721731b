#pragma once
// Moderation of a player's account: penalties, their appeals and the own moderation record.
// The administrators' console writes penalties and decides appeals; a player reads their
// record and appeals a penalty. Comes after the credit and team features, whose ledger,
// ratings and filed reports the record shows.
#include "service/core/migrations.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::moderation {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

}  // namespace cv::service::moderation
