/*
 * Gives the world feature's errors their fixed texts, one string constant for each. Code in C++
 * refers to the constant, while the text is what the web side mirrors, so a changed text must
 * change there too.
 */
#pragma once
// The world feature's error codes (mirrored in web/world/error_codes.ts).
#include <string_view>

namespace cv::service::world::errors {

constexpr std::string_view unknown_module = "WORLD_UNKNOWN_MODULE";
// Each text is the constant's name in capitals behind WORLD_, so sub_limit reads WORLD_SUB_LIMIT;
// new codes should keep this pattern.
constexpr std::string_view sub_kind_invalid = "WORLD_SUB_KIND_INVALID";
constexpr std::string_view sub_target_invalid = "WORLD_SUB_TARGET_INVALID";
constexpr std::string_view sub_target_too_long = "WORLD_SUB_TARGET_TOO_LONG";
constexpr std::string_view sub_lead_invalid = "WORLD_SUB_LEAD_INVALID";
constexpr std::string_view sub_time_invalid = "WORLD_SUB_TIME_INVALID";
constexpr std::string_view sub_limit = "WORLD_SUB_LIMIT";
// The views point at string literals, which live as long as the program, so they can be kept
// without a copy.
constexpr std::string_view adv_vendor_invalid = "WORLD_ADV_VENDOR_INVALID";
constexpr std::string_view adv_period_stale = "WORLD_ADV_PERIOD_STALE";
constexpr std::string_view adv_weapon_unknown = "WORLD_ADV_WEAPON_UNKNOWN";
constexpr std::string_view adv_element_invalid = "WORLD_ADV_ELEMENT_INVALID";
constexpr std::string_view adv_pct_invalid = "WORLD_ADV_PCT_INVALID";
constexpr std::string_view adv_entries_invalid = "WORLD_ADV_ENTRIES_INVALID";
constexpr std::string_view adv_edit_denied = "WORLD_ADV_EDIT_DENIED";
constexpr std::string_view adv_entry_not_found = "WORLD_ADV_ENTRY_NOT_FOUND";
constexpr std::string_view adv_flag_refused = "WORLD_ADV_FLAG_REFUSED";
constexpr std::string_view adv_note_too_long = "WORLD_ADV_NOTE_TOO_LONG";

}  // namespace cv::service::world::errors
