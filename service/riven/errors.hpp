#pragma once
// The riven feature's error codes (mirrored in web/riven/error_codes.ts).
#include <string_view>

namespace cv::service::riven::errors {

constexpr std::string_view ocr_not_image = "RIVEN_OCR_NOT_IMAGE";
constexpr std::string_view ocr_image_too_large = "RIVEN_OCR_IMAGE_TOO_LARGE";
constexpr std::string_view ocr_busy = "RIVEN_OCR_BUSY";

}  // namespace cv::service::riven::errors
