#pragma once
// PNG encoding tuned for screenshots that are handed on at once: fast rather than small.
#include <cstdint>
#include <vector>

#include "src/common/result.hpp"
#include "src/platform/system/rgba_image.hpp"

namespace cv {

// An 8-bit RGBA PNG of the image; any thread.
result<std::vector<std::uint8_t>> encode_png(const RgbaImage& image);

}  // namespace cv
