/*
 * Gives admin refusals a fixed code beside their HTTP status and shown text, so that a client can
 * tell cases apart without reading the text. The values are what clients receive, so changing one
 * here means changing its mirror in the same step.
 */
#pragma once
// The error codes of the console's content and settings (mirrored in
// web/admin/content_error_codes.ts).
#include <string_view>

namespace cv::service::admin::content_errors {

constexpr std::string_view feedback_gone = "ADMIN_FEEDBACK_NOT_FOUND";
constexpr std::string_view announcement_gone = "ADMIN_ANNOUNCEMENT_NOT_FOUND";
constexpr std::string_view bad_announcement = "ADMIN_BAD_ANNOUNCEMENT";
constexpr std::string_view title_gone = "ADMIN_TITLE_NOT_FOUND";
constexpr std::string_view title_held = "ADMIN_TITLE_HELD";
constexpr std::string_view title_not_held = "ADMIN_TITLE_NOT_HELD";
constexpr std::string_view user_gone = "ADMIN_USER_NOT_FOUND";
constexpr std::string_view bad_settings = "ADMIN_BAD_SETTINGS";
constexpr std::string_view sync_address_refused = "ADMIN_SYNC_ADDRESS_REFUSED";
constexpr std::string_view sync_unreachable = "ADMIN_SYNC_UNREACHABLE";
constexpr std::string_view bad_aliases = "ADMIN_BAD_ALIASES";

}  // namespace cv::service::admin::content_errors
