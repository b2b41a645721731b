/*
 * Names the causes that staff handlers put in their refusals, so a client can tell them apart
 * without reading the message text. The values are part of the interface, so changing one means
 * changing its mirror too.
 */
#pragma once
// The staff service's error codes (mirrored in web/admin/error_codes.ts).
#include <string_view>

namespace cv::service::admin::errors {

constexpr std::string_view user_not_found = "ADMIN_USER_NOT_FOUND";
constexpr std::string_view report_not_found = "ADMIN_REPORT_NOT_FOUND";
constexpr std::string_view report_decided = "ADMIN_REPORT_DECIDED";
constexpr std::string_view penalty_not_found = "ADMIN_PENALTY_NOT_FOUND";
// Covers both a penalty already lifted and one whose end has passed.
constexpr std::string_view penalty_over = "ADMIN_PENALTY_OVER";
constexpr std::string_view appeal_not_found = "ADMIN_APPEAL_NOT_FOUND";
constexpr std::string_view appeal_decided = "ADMIN_APPEAL_DECIDED";
constexpr std::string_view permanent_not_reducible = "ADMIN_PERMANENT_NOT_REDUCIBLE";
constexpr std::string_view unknown_role = "ADMIN_UNKNOWN_ROLE";
constexpr std::string_view own_account = "ADMIN_OWN_ACCOUNT";
constexpr std::string_view owner_only = "ADMIN_OWNER_ONLY";

}  // namespace cv::service::admin::errors
