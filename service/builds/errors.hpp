/*
 * Gives the builds feature one fixed text per kind of refusal, as compile-time constants with no
 * state behind them. Each constant is a view over a string literal, so it stays valid for the
 * whole run and can be passed or kept without copying. Being constexpr at namespace scope, they
 * have internal linkage, so many source files can include them without clashing definitions.
 */
#pragma once
// The builds feature's error codes (mirrored in web/builds/error_codes.ts).
#include <string_view>

namespace cv::service::builds::errors {

constexpr std::string_view bad_code = "BUILD_BAD_CODE";
constexpr std::string_view not_found = "BUILD_NOT_FOUND";
constexpr std::string_view not_visible = "BUILD_NOT_VISIBLE";
constexpr std::string_view not_owner = "BUILD_NOT_OWNER";
constexpr std::string_view title_required = "BUILD_TITLE_REQUIRED";
constexpr std::string_view title_too_long = "BUILD_TITLE_TOO_LONG";
constexpr std::string_view description_too_long = "BUILD_DESCRIPTION_TOO_LONG";
constexpr std::string_view bad_category = "BUILD_BAD_CATEGORY";
constexpr std::string_view bad_visibility = "BUILD_BAD_VISIBILITY";
constexpr std::string_view unknown_object = "BUILD_UNKNOWN_OBJECT";
constexpr std::string_view bad_slot = "BUILD_BAD_SLOT";
constexpr std::string_view unknown_mod = "BUILD_UNKNOWN_MOD";
constexpr std::string_view mod_does_not_fit = "BUILD_MOD_DOES_NOT_FIT";
constexpr std::string_view duplicate_mod = "BUILD_DUPLICATE_MOD";
constexpr std::string_view exilus_utility_only = "BUILD_EXILUS_UTILITY_ONLY";
constexpr std::string_view unknown_ability = "BUILD_UNKNOWN_ABILITY";
constexpr std::string_view unknown_icon = "BUILD_UNKNOWN_ICON";

}  // namespace cv::service::builds::errors
