#pragma once
// The desktop installer's latest release: what the update dialog reads, and the file itself.
// The build packs the shell into the release folder beside a manifest, "release.json":
// {"version": "1.0.2", "fileName": "corvel-lab-1.0.2-linux-x86_64.tar.gz"}.
#include <filesystem>

#include "service/core/router.hpp"

namespace cv::service {

void register_release_routes(Router& router, const std::filesystem::path& release_dir);

}  // namespace cv::service
