/*
 * Names the reasons for a refusal as fixed strings, so a client can tell them apart without
 * reading the message; handlers add the HTTP status.
 */
#pragma once
// The account feature's error codes (mirrored in web/account/error_codes.ts).
#include <string_view>

namespace cv::service::account::errors {

constexpr std::string_view username_taken = "AUTH_USERNAME_TAKEN";
constexpr std::string_view email_taken = "AUTH_EMAIL_TAKEN";
constexpr std::string_view needs_verification = "AUTH_NEEDS_VERIFICATION";
constexpr std::string_view already_verified = "AUTH_ALREADY_VERIFIED";
constexpr std::string_view wrong_code = "AUTH_WRONG_CODE";
// Also given for an address without an account, when a code is entered for it.
constexpr std::string_view code_expired = "AUTH_CODE_EXPIRED";
constexpr std::string_view invalid_credentials = "AUTH_INVALID_CREDENTIALS";
constexpr std::string_view wrong_password = "AUTH_WRONG_PASSWORD";
constexpr std::string_view session_not_found = "AUTH_SESSION_NOT_FOUND";

}  // namespace cv::service::account::errors
