/*
 * Serves a player's own moderation record and takes their appeals. The record is put together from
 * small helpers, each reading one store and shaping its rows as JSON, and is answered only if
 * every read succeeded. An appeal is parsed and checked for length first, then decided by the
 * penalty store. Both handlers act for the user of the call, so a body cannot name another player.
 */
#include "service/moderation/moderation_routes.hpp"

#include "service/core/clock.hpp"
#include "service/core/request.hpp"
#include "service/core/time_json.hpp"
#include "service/team/rating_rules.hpp"

namespace cv::service::moderation {
namespace {

using nlohmann::json;

struct AppealForm {
  std::int64_t penalty_id;
  std::string reason;
};

// The length is judged on the trimmed reason, so padding with blanks does not help to reach five
// characters. A reason that fails is reported as bad input, before the store is asked anything.
cv::result<AppealForm> appeal_from_json(const json& body) {
  auto penalty = id_field(body, "actionId");
  if (!penalty) return cv::fail(penalty.error());
  auto reason = trimmed_text_field(body, "reason");
  if (!reason) return cv::fail(reason.error());
  if (auto problem = appeal_reason_problem(*reason)) return cv::fail(*problem);
  return AppealForm{*penalty, std::move(*reason)};
}

// Score and ledger come from a single read. A user without entries gets an empty list, not null.
cv::result<json> credit_json(Moderation& moderation, std::int64_t me) {
  auto credit = moderation.record.credit_of(me);
  if (!credit) return cv::fail(credit.error());
  json ledger = json::array();
  for (const auto& entry : credit->ledger) {
    ledger.push_back(
        {{"delta", entry.delta}, {"reason", entry.reason}, {"created_at", iso_utc_millis(entry.created_at)}});
  }
  return json{{"score", credit->score}, {"ledger", std::move(ledger)}};
}

cv::result<json> penalties_json(Moderation& moderation, std::int64_t me, std::int64_t now) {
  auto penalties = moderation.penalties.in_force(me, now);
  if (!penalties) return cv::fail(penalties.error());
  json out = json::array();
  for (const auto& penalty : *penalties) {
    // Ids leave as text, since a 64-bit number can pass 2^53, beyond which a JavaScript number is
    // no longer exact.
    json item = {{"id", std::to_string(penalty.id)}, {"action", penalty.action}, {"reason", penalty.reason}};
    // A penalty without an end has no ends_at key at all, rather than a null one.
    if (penalty.ends_at) item["ends_at"] = iso_utc_millis(*penalty.ends_at);
    out.push_back(std::move(item));
  }
  return out;
}

cv::result<json> appeals_json(Moderation& moderation, std::int64_t me) {
  auto appeals = moderation.penalties.appeals_of(me);
  if (!appeals) return cv::fail(appeals.error());
  json out = json::array();
  for (const auto& appeal : *appeals) {
    // The action_id here matches the id of an entry in the penalties list, which lets a reader
    // join the two. Only penalties in force are listed there, so a match is not certain.
    out.push_back({{"action_id", std::to_string(appeal.penalty_id)}, {"status", appeal.status}});
  }
  return out;
}

cv::result<json> reports_json(Moderation& moderation, std::int64_t me) {
  auto filed = moderation.reports.filed_by(me);
  if (!filed) return cv::fail(filed.error());
  json out = json::array();
  for (const auto& report : *filed) {
    out.push_back({{"id", std::to_string(report.id)},
                   {"target_id", std::to_string(report.target_id)},
                   {"target_name", report.target_name},
                   {"status", report.status},
                   {"created_at", iso_utc_millis(report.created_at)}});
  }
  return out;
}

cv::result<json> ratings_today_json(Moderation& moderation, std::int64_t me, std::int64_t now) {
  // The day comes from the team feature's own rule, so this list and that feature divide days
  // alike.
  auto rated = moderation.ratings.given_on(me, team::rating_day(now));
  if (!rated) return cv::fail(rated.error());
  json items = json::array();
  for (const auto& given : *rated)
    items.push_back({{"rated_id", std::to_string(given.rated_id)}, {"score", given.score}});
  return json{{"items", std::move(items)}};
}

}  // namespace

cv::result<Reply> on_my_moderation(Moderation& moderation, Call& call) {
  const std::int64_t me = call.user().user_id;
  // The clock is read once, so the penalties in force, the rating day and the ratings window all
  // refer to the same moment.
  const std::int64_t now = moderation.services.clock.now_ms();
  auto credit = credit_json(moderation, me);
  auto penalties = penalties_json(moderation, me, now);
  auto appeals = appeals_json(moderation, me);
  auto reports = reports_json(moderation, me);
  auto today = ratings_today_json(moderation, me, now);
  // The window slides with the clock, ending now, unlike today's ratings above, which follow the
  // calendar rule of rating_day.
  auto received = moderation.record.ratings_of(me, now - ratings_window_ms);
  auto changed = moderation.record.address_changed_at(me, now);
  // All seven results are checked together before any is dereferenced below; one failure fails the
  // whole answer, so a page never gets a record with a part silently left out.
  if (auto problem = first_error(credit, penalties, appeals, reports, today, received, changed))
    return cv::fail(*problem);
  return Reply({{"credit", std::move(*credit)},
                {"penalties", std::move(*penalties)},
                {"appeals", std::move(*appeals)},
                {"reports", std::move(*reports)},
                {"ratings", {{"plus", received->plus}, {"minus", received->minus}}},
                {"ratingsToday", std::move(*today)},
                {"security", {{"ipChangedAt", iso_time_or_null(*changed)}}}});
}

cv::result<Reply> on_appeal(Moderation& moderation, Call& call) {
  auto form = read_body(call, appeal_from_json);
  if (!form) return Reply(bad_input(form.error()));
  // The time is taken here and passed along with the appeal, as the rules measure the appeal
  // period against a given moment and read no clock themselves.
  auto verdict = moderation.penalties.appeal(
      {call.user().user_id, form->penalty_id, std::move(form->reason), moderation.services.clock.now_ms()});
  // Two layers are unwrapped: the outer result tells whether the store worked, the inner Verdict
  // whether the appeal was refused. A refusal goes to the player as a reply with its own status,
  // and an empty Verdict means that the appeal was accepted for filing.
  if (!verdict) return cv::fail(verdict.error());
  if (*verdict) return Reply(**verdict);
  return Reply::ok();
}

}  // namespace cv::service::moderation
