/*
 * Gives the fixed strings that a refusal carries beside its HTTP status and its readable message.
 * Each is a constexpr view of a literal, valid for the whole run, and several source files can
 * include it without clashing definitions. The record code copies them into a std::string when it
 * builds a Refusal. A changed value has to change in the mirrored table too.
 */
#pragma once
// The team feature's error codes (mirrored in web/team/error_codes.ts). ROOM_PASSWORD,
// ROOM_PASSWORD_LOCKED, ROOM_JOIN_LOCKED and ROOM_ALREADY_IN_ROOM are the pages' own words.
#include <string_view>

namespace cv::service::team::errors {

constexpr std::string_view room_code_invalid = "ROOM_CODE_INVALID";
constexpr std::string_view room_not_found = "ROOM_NOT_FOUND";
constexpr std::string_view room_not_member = "ROOM_NOT_MEMBER";
constexpr std::string_view room_already_in_room = "ROOM_ALREADY_IN_ROOM";
constexpr std::string_view room_password = "ROOM_PASSWORD";
constexpr std::string_view room_password_locked = "ROOM_PASSWORD_LOCKED";
constexpr std::string_view room_password_changed = "ROOM_PASSWORD_CHANGED";
constexpr std::string_view room_join_locked = "ROOM_JOIN_LOCKED";
constexpr std::string_view room_full = "ROOM_FULL";
constexpr std::string_view room_host_only = "ROOM_HOST_ONLY";
constexpr std::string_view room_custom_only = "ROOM_CUSTOM_ONLY";
constexpr std::string_view room_no_rounds = "ROOM_NO_ROUNDS";
constexpr std::string_view room_round_running = "ROOM_ROUND_RUNNING";
constexpr std::string_view room_round_not_running = "ROOM_ROUND_NOT_RUNNING";
constexpr std::string_view room_no_relic = "ROOM_NO_RELIC";
constexpr std::string_view room_relics_missing = "ROOM_RELICS_MISSING";
constexpr std::string_view room_role_fixed = "ROOM_ROLE_FIXED";
constexpr std::string_view room_member_not_found = "ROOM_MEMBER_NOT_FOUND";
constexpr std::string_view room_seat_taken = "ROOM_SEAT_TAKEN";
constexpr std::string_view room_seats_fixed = "ROOM_SEATS_FIXED";
constexpr std::string_view room_chat_muted = "ROOM_CHAT_MUTED";
// Sent with 409 when the round already holds a stocked pick of the same user.
constexpr std::string_view room_round_locked = "ROOM_ROUND_LOCKED";
// Sent with 409 for an unknown round number, an empty item name, or an item that the named seat
// did not report.
constexpr std::string_view room_drop_not_found = "ROOM_DROP_NOT_FOUND";
// Sent with 404 both for a malformed room id and for a room where the caller has no recorded
// round, so the two look alike.
constexpr std::string_view room_history_not_found = "ROOM_HISTORY_NOT_FOUND";
constexpr std::string_view notification_not_found = "NOTIFICATION_NOT_FOUND";
constexpr std::string_view block_self = "BLOCK_SELF";
constexpr std::string_view block_target_not_found = "BLOCK_TARGET_NOT_FOUND";
constexpr std::string_view block_limit = "BLOCK_LIMIT";
constexpr std::string_view rating_self = "RATING_SELF";
constexpr std::string_view rating_not_shared = "RATING_NOT_SHARED";
constexpr std::string_view rating_once_a_day = "RATING_ONCE_A_DAY";

}  // namespace cv::service::team::errors
