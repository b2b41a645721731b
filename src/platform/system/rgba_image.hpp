#pragma once
// Pixels as the screen capture delivers them and the PNG encoder takes them.
#include <cstdint>
#include <vector>

namespace cv {

// 8 bits per channel, R G B A, rows from top to bottom without padding.
struct RgbaImage {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

}  // namespace cv
