/*
 * Decides whether a user's penalties forbid an activity and words the refusal. The penalties in
 * force are loaded newest first, then searched for the first one that bars the activity; an empty
 * verdict means the user may go on. Loading and judging are separate, so one loaded list can be
 * tested against several activities.
 */
#include "service/moderation/restriction.hpp"

#include <tuple>

#include "service/core/clock.hpp"
#include "service/core/time_json.hpp"
#include "service/moderation/errors.hpp"

namespace cv::service::moderation {
namespace {

// A warning or an unknown action falls through to false and bars nothing, so a new kind of ban
// needs its own line here.
bool bars(std::string_view action, Activity what) {
  if (action == "account_ban") return true;
  if (action == "match_ban") return what != Activity::sign_in;
  if (action == "room_create_ban") return what == Activity::create_room;
  return false;
}

// "2026-12-25 08:00 UTC": the minute the penalty ends, readable in a message line.
std::string end_text(std::int64_t ends_at) {
  // Takes the date from positions 0 to 9 and hours and minutes from 11 to 15, skipping the
  // separator between them. Seconds are cut, not rounded: an end at 08:00:59 reads 08:00.
  std::string iso = iso_utc_millis(ends_at);
  return iso.substr(0, 10) + " " + iso.substr(11, 5) + " UTC";
}

Refusal refusal_for(const Restriction& restriction, Activity what) {
  std::string text =
      what == Activity::sign_in ? "账号已被封禁" : "你正处于「" + penalty_label(restriction.action) + "」处罚中";
  text += restriction.ends_at ? "，" + end_text(*restriction.ends_at) + " 解除" : "（永久）";
  nlohmann::json penalty = {{"action", restriction.action}, {"ends_at", iso_time_or_null(restriction.ends_at)}};
  // Creating a room is not yet being in one, so it gets 403.
  bool in_room = what == Activity::join_room || what == Activity::room_message;
  return {in_room ? 409 : 403, std::string(errors::penalty_active), std::move(text), {{"penalty", std::move(penalty)}}};
}

}  // namespace

// Anything but the three bans, even an unknown action, is labelled as a warning.
std::string penalty_label(std::string_view action) {
  if (action == "account_ban") return "封号";
  if (action == "match_ban") return "禁赛";
  if (action == "room_create_ban") return "禁建房";
  return "警告";
}

cv::result<std::vector<Restriction>> active_restriction(Connection& conn, std::int64_t user_id, std::int64_t now) {
  auto rows = conn.rows<std::tuple<std::string, std::optional<std::int64_t>>>(
      "SELECT action, ends_at FROM penalties WHERE user_id = ? AND revoked_at IS NULL AND action <> 'warn'"
      " AND (ends_at IS NULL OR ends_at > ?) ORDER BY created_at DESC, id DESC",
      user_id, now);
  if (!rows) return cv::fail(rows.error());
  std::vector<Restriction> out;
  out.reserve(rows->size());
  for (auto& [action, ends_at] : *rows) out.push_back({std::move(action), ends_at});
  return out;
}

Verdict barred_from(const std::vector<Restriction>& restrictions, Activity what) {
  // The order of the list decides which penalty is named, not its severity. With a newer
  // room_create_ban and an older match_ban, create_room names the former, while join_room skips it
  // and names the latter.
  for (const auto& restriction : restrictions) {
    if (bars(restriction.action, what)) return refusal_for(restriction, what);
  }
  return std::nullopt;
}

cv::result<Verdict> check_not_barred(Connection& conn, std::int64_t user_id, std::int64_t now, Activity what) {
  auto restrictions = active_restriction(conn, user_id, now);
  if (!restrictions) return cv::fail(restrictions.error());
  return barred_from(*restrictions, what);
}

cv::result<Verdict> check_not_barred(Database& db, std::int64_t user_id, std::int64_t now, Activity what) {
  return db.with([&](Connection& conn) { return check_not_barred(conn, user_id, now, what); });
}

}  // namespace cv::service::moderation
