/*
 * Gives each core failure one fixed text, so that C++ code names a constant instead of repeating a
 * literal. The constants are independent of each other and carry no status or message of their
 * own.
 */
#pragma once
// The codes the core answers with, for failures no feature owns (mirrored in
// web/account/error_codes.ts, which the pages' client reads them through).
#include <string_view>

namespace cv::service::errors {

// Each view points at a string literal, which lives as long as the program, so a code can be
// copied and kept without owning it. Renaming a constant touches only C++ code; changing its text
// changes what clients compare.
constexpr std::string_view bad_request = "BAD_REQUEST";
constexpr std::string_view bad_json = "BAD_JSON";
constexpr std::string_view bad_path = "BAD_PATH";
constexpr std::string_view unauthorized = "UNAUTHORIZED";
constexpr std::string_view forbidden = "FORBIDDEN";
constexpr std::string_view not_found = "NOT_FOUND";
constexpr std::string_view method_not_allowed = "METHOD_NOT_ALLOWED";
constexpr std::string_view length_required = "LENGTH_REQUIRED";
constexpr std::string_view payload_too_large = "PAYLOAD_TOO_LARGE";
constexpr std::string_view uri_too_long = "URI_TOO_LONG";
constexpr std::string_view unsupported_media_type = "UNSUPPORTED_MEDIA_TYPE";
constexpr std::string_view range_not_satisfiable = "RANGE_NOT_SATISFIABLE";
constexpr std::string_view misdirected_request = "MISDIRECTED_REQUEST";
constexpr std::string_view rate_limited = "RATE_LIMITED";
constexpr std::string_view headers_too_large = "HEADERS_TOO_LARGE";
constexpr std::string_view streams_full = "STREAMS_FULL";
constexpr std::string_view internal = "INTERNAL";
constexpr std::string_view unavailable = "UNAVAILABLE";
constexpr std::string_view failed = "FAILED";

}  // namespace cv::service::errors
