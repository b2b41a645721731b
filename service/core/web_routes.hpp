#pragma once
// Serves the built web app: its files, and index.html for every page route of the app.
#include <filesystem>

#include "service/core/router.hpp"

namespace cv::service {

// Becomes the router's fallback: it answers every GET that no feature claimed.
void register_web_routes(Router& router, const std::filesystem::path& web_dir);

}  // namespace cv::service
