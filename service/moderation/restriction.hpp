#pragma once
// What a penalty in force keeps its user from doing. A warning restricts nothing; a room
// creation ban keeps the user from opening rooms; a match ban also from joining rooms, trading
// and sending messages; an account ban from all of that and from signing in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/connection.hpp"
#include "service/core/database.hpp"
#include "service/core/reply.hpp"

namespace cv::service::moderation {

enum class Activity { sign_in, create_room, join_room, room_message, direct_message, trade };

struct Restriction {
  std::string action;                   // room_create_ban, match_ban, account_ban
  std::optional<std::int64_t> ends_at;  // Unix ms; none: for good
};

// What a player reads for a penalty action: "封号", "禁赛", "禁建房" or "警告".
std::string penalty_label(std::string_view action);

// The user's restricting penalties in force at `now` (the penalty's end is when it stops:
// from `ends_at` on the user is free), the newest first.
cv::result<std::vector<Restriction>> active_restriction(Connection& conn, std::int64_t user_id, std::int64_t now);

// PENALTY_ACTIVE naming the first of `restrictions` that bars `what`, with its end: 409 inside a
// room (whose pages read 403 as the room gone or locked), else 403.
Verdict barred_from(const std::vector<Restriction>& restrictions, Activity what);

// Both in one, for a route about to do `what` for the user.
cv::result<Verdict> check_not_barred(Connection& conn, std::int64_t user_id, std::int64_t now, Activity what);
cv::result<Verdict> check_not_barred(Database& db, std::int64_t user_id, std::int64_t now, Activity what);

}  // namespace cv::service::moderation
