/*
 * Holds the machine-readable codes that refusals carry beside their message text. A changed value
 * changes what clients receive, so the mirrored list has to change with it.
 */
#pragma once
// The riven feature's error codes (mirrored in web/riven/error_codes.ts).
#include <string_view>

namespace cv::service::riven::errors {

constexpr std::string_view ocr_not_image = "RIVEN_OCR_NOT_IMAGE";
constexpr std::string_view ocr_image_too_large = "RIVEN_OCR_IMAGE_TOO_LARGE";
constexpr std::string_view ocr_busy = "RIVEN_OCR_BUSY";
// From here to listing_price the codes come from check_listing and go out with status 400.
constexpr std::string_view listing_unknown_weapon = "RIVEN_LISTING_UNKNOWN_WEAPON";
constexpr std::string_view listing_trait_count = "RIVEN_LISTING_TRAIT_COUNT";
constexpr std::string_view listing_unknown_stat = "RIVEN_LISTING_UNKNOWN_STAT";
constexpr std::string_view listing_duplicate_stat = "RIVEN_LISTING_DUPLICATE_STAT";
constexpr std::string_view listing_value_missing = "RIVEN_LISTING_VALUE_MISSING";
// Shared by three cases: fewer than two positives, more than three, or more than one negative.
constexpr std::string_view listing_shape = "RIVEN_LISTING_SHAPE";
constexpr std::string_view listing_polarity = "RIVEN_LISTING_POLARITY";
constexpr std::string_view listing_rank = "RIVEN_LISTING_RANK";
constexpr std::string_view listing_rolls = "RIVEN_LISTING_ROLLS";
constexpr std::string_view listing_price = "RIVEN_LISTING_PRICE";
constexpr std::string_view bad_status = "RIVEN_BAD_STATUS";
// The claim routes' codes start here: 404 for this one, 403 for not_seller and not_party, 409 for
// the others.
constexpr std::string_view listing_not_found = "RIVEN_LISTING_NOT_FOUND";
constexpr std::string_view own_listing = "RIVEN_OWN_LISTING";
constexpr std::string_view listing_taken = "RIVEN_LISTING_TAKEN";
// Covers sold and withdrawn listings alike.
constexpr std::string_view listing_closed = "RIVEN_LISTING_CLOSED";
constexpr std::string_view not_claimed = "RIVEN_NOT_CLAIMED";
constexpr std::string_view not_seller = "RIVEN_NOT_SELLER";
constexpr std::string_view not_party = "RIVEN_NOT_PARTY";

}  // namespace cv::service::riven::errors
