#pragma once
// The trade feature's error codes (mirrored in web/trade/error_codes.ts).
#include <string_view>

namespace cv::service::trade::errors {

constexpr std::string_view bad_slugs = "TRADE_BAD_SLUGS";
constexpr std::string_view too_many_slugs = "TRADE_TOO_MANY_SLUGS";

}  // namespace cv::service::trade::errors
