#pragma once
// The relic feature's error codes (mirrored in web/relics/error_codes.ts).
#include <string_view>

namespace cv::service::relics::errors {

constexpr std::string_view bad_slugs = "RELIC_BAD_SLUGS";
constexpr std::string_view bad_quote_status = "RELIC_BAD_QUOTE_STATUS";
constexpr std::string_view unknown_setting = "RELIC_UNKNOWN_SETTING";
constexpr std::string_view setting_too_large = "RELIC_SETTING_TOO_LARGE";

}  // namespace cv::service::relics::errors
