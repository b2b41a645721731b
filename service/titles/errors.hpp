#pragma once
// The titles feature's error codes (mirrored in web/account/title_error_codes.ts).
#include <string_view>

namespace cv::service::titles::errors {

constexpr std::string_view not_owned = "TITLE_NOT_OWNED";
constexpr std::string_view bad_color = "TITLE_BAD_COLOR";
constexpr std::string_view bad_name = "TITLE_BAD_NAME";

}  // namespace cv::service::titles::errors
