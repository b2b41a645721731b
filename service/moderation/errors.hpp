#pragma once
// The moderation feature's error codes (mirrored in web/account/error_codes.ts).
#include <string_view>

namespace cv::service::moderation::errors {

constexpr std::string_view penalty_not_found = "MOD_PENALTY_NOT_FOUND";
constexpr std::string_view appeal_exists = "MOD_APPEAL_EXISTS";
constexpr std::string_view appeal_closed = "MOD_APPEAL_CLOSED";
// A penalty in force bars what was asked (room, trade, message, sign-in).
constexpr std::string_view penalty_active = "PENALTY_ACTIVE";

}  // namespace cv::service::moderation::errors
