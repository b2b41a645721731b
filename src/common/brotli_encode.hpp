#pragma once
// Brotli encoding in one call, for the asset packer (best quality, once per build) and the
// service's answers (a middle quality, per request).
#include <string>
#include <string_view>

#include "src/common/result.hpp"

namespace cv {

// quality: 0 (fastest) to 11 (smallest); text mode, default window.
cv::result<std::string> brotli_encode(std::string_view data, int quality);

}  // namespace cv
