#pragma once
// Serves the built web app: its files, and index.html for every page route of the app.
#include <httplib.h>

#include <filesystem>

namespace cv::service {

// Registers a catch-all GET route, so it must come after every feature's routes.
void register_web_routes(httplib::Server& routes, const std::filesystem::path& web_dir);

}  // namespace cv::service
