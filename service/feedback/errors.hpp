#pragma once
// The feedback feature's error codes (mirrored in web/social/error_codes.ts).
#include <string_view>

namespace cv::service::feedback::errors {

constexpr std::string_view bad_image = "FEEDBACK_BAD_IMAGE";

}  // namespace cv::service::feedback::errors
