/*
 * Holds the fixed strings that the inventory rules put into a refusal beside its status and text.
 */
#pragma once
// The inventory feature's error codes (mirrored in web/inventory/error_codes.ts).
#include <string_view>

namespace cv::service::inventory::errors {

constexpr std::string_view name_required = "INVENTORY_NAME_REQUIRED";
constexpr std::string_view name_too_long = "INVENTORY_NAME_TOO_LONG";
constexpr std::string_view unknown_item = "INVENTORY_UNKNOWN_ITEM";
// Covers both a set quantity outside 0 to 999999 and a trade row outside 1 to 9999.
constexpr std::string_view bad_quantity = "INVENTORY_BAD_QUANTITY";
constexpr std::string_view bad_delta = "INVENTORY_BAD_DELTA";
constexpr std::string_view quantity_limit = "INVENTORY_QUANTITY_LIMIT";
constexpr std::string_view batch_size = "INVENTORY_BATCH_SIZE";

}  // namespace cv::service::inventory::errors
