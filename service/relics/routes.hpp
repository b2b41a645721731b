#pragma once
// The relic feature's route groups; `register_routes` registers all three.
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::relics {

// The drop table, the nicknames and the market catalogue.
void register_table_routes(Router& router, Services& services);
// Quotes, and the administrator's switch of a slug's quote state.
void register_market_routes(Router& router, Services& services);
// Each user's relic-page settings.
void register_profile_routes(Router& router, Services& services);

}  // namespace cv::service::relics
