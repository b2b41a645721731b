/*
 * Holds the codes a Refusal carries beside its HTTP status and its message. Pages can tell
 * refusals apart by these strings, so a changed value must change in the mirrored list too.
 */
#pragma once
// The trade feature's error codes (mirrored in web/trade/error_codes.ts).
#include <string_view>

namespace cv::service::trade::errors {

// Also covers a single slug that is missing or malformed, as in on_book.
constexpr std::string_view bad_slugs = "TRADE_BAD_SLUGS";
constexpr std::string_view too_many_slugs = "TRADE_TOO_MANY_SLUGS";
// For a slug that is well formed but names no known item; on_book sends it with 404.
constexpr std::string_view unknown_slug = "TRADE_UNKNOWN_SLUG";
constexpr std::string_view bad_qty = "TRADE_BAD_QTY";
constexpr std::string_view bad_direction = "TRADE_BAD_DIRECTION";
constexpr std::string_view bad_terms = "TRADE_BAD_TERMS";
constexpr std::string_view bad_rank = "TRADE_BAD_RANK";
constexpr std::string_view bad_option = "TRADE_BAD_OPTION";
constexpr std::string_view order_not_found = "TRADE_ORDER_NOT_FOUND";
constexpr std::string_view claim_not_found = "TRADE_CLAIM_NOT_FOUND";
constexpr std::string_view user_not_found = "TRADE_USER_NOT_FOUND";
constexpr std::string_view not_owner = "TRADE_NOT_OWNER";
constexpr std::string_view not_party = "TRADE_NOT_PARTY";
constexpr std::string_view own_order = "TRADE_OWN_ORDER";
constexpr std::string_view qty_exceeds = "TRADE_QTY_EXCEEDS";
constexpr std::string_view terms_locked = "TRADE_TERMS_LOCKED";
constexpr std::string_view order_claimed = "TRADE_ORDER_CLAIMED";
constexpr std::string_view order_closed = "TRADE_ORDER_CLOSED";
constexpr std::string_view not_public = "TRADE_NOT_PUBLIC";

}  // namespace cv::service::trade::errors
