#pragma once
// Builds: players' loadouts (list, read, save, like), over the mod catalogue, the game objects
// and the Helminth pool that the build wrote from the pinned game data package.
#include <filesystem>

#include "service/core/migrations.hpp"
#include "service/core/options.hpp"
#include "service/core/router.hpp"
#include "service/core/services.hpp"

namespace cv::service::builds {

FeatureSchema schema();
void register_routes(Router& router, Services& services);

// The catalogue file the build writes beside the relic seed.
std::filesystem::path catalog_path(const Options& opts);
// Loads the catalogue into its tables when the database holds none or another version of it.
cv::status load_catalog(Database& db, const std::filesystem::path& file);
// At start-up: a missing or unreadable catalogue leaves the tables as they are (the catalogue
// paths then answer empty lists) and is reported on standard error.
cv::status start(Database& db, const Options& opts);

}  // namespace cv::service::builds
