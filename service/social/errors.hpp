/*
 * Names the social feature's error codes as compile-time views of string literals, so using one
 * allocates nothing and it outlives any request. A handler copies a code into a Refusal beside an
 * HTTP status and a message for the user. The text is what clients compare against: changing a
 * value needs the same change on the web side, while renaming a constant does not.
 */
#pragma once
// The social feature's error codes (mirrored in web/social/error_codes.ts): friendships and
// their requests, direct messages, friend groups, the own looking-for-group note and
// signature, squads, knocks and reports.
#include <string_view>

namespace cv::service::social::errors {

constexpr std::string_view friend_id_invalid = "FRIEND_ID_INVALID";
constexpr std::string_view friend_not_found = "FRIEND_NOT_FOUND";
// Sent with 404 when the request to accept or decline does not exist, was answered already or is
// not addressed to the caller; the client cannot tell these apart.
constexpr std::string_view friend_request_not_found = "FRIEND_REQUEST_NOT_FOUND";
// Sent with 404 when a friend request names a username that no user with a verified email has.
constexpr std::string_view friend_user_not_found = "FRIEND_USER_NOT_FOUND";
constexpr std::string_view friend_self = "FRIEND_SELF";
constexpr std::string_view friend_already = "FRIEND_ALREADY";
constexpr std::string_view friend_request_pending = "FRIEND_REQUEST_PENDING";
constexpr std::string_view friend_request_refused = "FRIEND_REQUEST_REFUSED";
constexpr std::string_view friend_limit = "FRIEND_LIMIT";
constexpr std::string_view friend_not_in_room = "FRIEND_NOT_IN_ROOM";
constexpr std::string_view friend_already_in_room = "FRIEND_ALREADY_IN_ROOM";
constexpr std::string_view dm_empty = "DM_EMPTY";
constexpr std::string_view dm_too_long = "DM_TOO_LONG";
constexpr std::string_view dm_not_found = "DM_NOT_FOUND";
constexpr std::string_view dm_not_sender = "DM_NOT_SENDER";
constexpr std::string_view dm_recall_expired = "DM_RECALL_EXPIRED";
constexpr std::string_view group_name_empty = "GROUP_NAME_EMPTY";
constexpr std::string_view group_name_too_long = "GROUP_NAME_TOO_LONG";
constexpr std::string_view group_not_found = "GROUP_NOT_FOUND";
constexpr std::string_view group_limit = "GROUP_LIMIT";
constexpr std::string_view lfg_note_too_long = "LFG_NOTE_TOO_LONG";
constexpr std::string_view signature_too_long = "SIGNATURE_TOO_LONG";
constexpr std::string_view social_text_controls = "SOCIAL_TEXT_CONTROLS";
constexpr std::string_view squad_size = "SQUAD_SIZE";
constexpr std::string_view knock_not_needed = "KNOCK_NOT_NEEDED";
constexpr std::string_view knock_not_friend = "KNOCK_NOT_FRIEND";
constexpr std::string_view report_detail_length = "REPORT_DETAIL_LENGTH";
constexpr std::string_view report_category = "REPORT_CATEGORY";
constexpr std::string_view report_self = "REPORT_SELF";
constexpr std::string_view report_target_not_found = "REPORT_TARGET_NOT_FOUND";
constexpr std::string_view report_message_not_found = "REPORT_MESSAGE_NOT_FOUND";
constexpr std::string_view report_pending = "REPORT_PENDING";
constexpr std::string_view notify_prefs_invalid = "NOTIFY_PREFS_INVALID";

}  // namespace cv::service::social::errors
