#pragma once
// Relic data: the drop table and market catalogue loaded from the build's seed, nicknames,
// locally made market quotes, and each user's relic-page settings.
#include <filesystem>

#include "service/core/migrations.hpp"
#include "service/core/options.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::relics {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

enum class SeedLoad { unchanged, loaded };

// Loads the seed file into the relic tables when the database holds none or another version
// of it; never reaches the network.
cv::result<SeedLoad> load_seed(Database& db, const std::filesystem::path& file);
// At start-up: loads the seed the options name. A missing or unreadable seed leaves the relic
// tables as they are: the service still runs, and the relic paths answer "error" until a
// build provides a seed.
cv::status start(Database& db, const Options& opts);

}  // namespace cv::service::relics
