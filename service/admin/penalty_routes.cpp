/*
 * Handles staff requests to list, impose and lift penalties and to list and decide appeals. A
 * deciding handler parses the body, takes the staff id and one reading of the clock, and runs its
 * checks, writes and audit record inside `decide`. A refusal comes back as a filled Verdict and an
 * error as a failed result; both roll the transaction back, so no change stays without its record.
 * An empty Verdict means the decision stands.
 */
#include "service/admin/penalty_routes.hpp"

#include <string>
#include <vector>

#include "service/admin/audit_store.hpp"
#include "service/admin/decision.hpp"
#include "service/admin/errors.hpp"
#include "service/admin/penalty_desk.hpp"
#include "service/admin/penalty_notice.hpp"
#include "service/admin/record_rows.hpp"
#include "service/admin/staff_refusals.hpp"
#include "service/core/clock.hpp"
#include "service/core/request.hpp"

namespace cv::service::admin {
namespace {

using nlohmann::json;

// A fully parsed request: the handler sees it only if all three parts were valid.
struct PenaltyForm {
  std::int64_t target_id;
  PenaltyTerms terms;
  std::vector<std::int64_t> report_ids;
};

// A missing list is valid and means no reports to close; one bad element rejects the whole list.
cv::result<std::vector<std::int64_t>> report_ids_of(const json& body) {
  std::vector<std::int64_t> ids;
  if (!has_field(body, "reportIds")) return ids;
  const json& list = body["reportIds"];
  if (!list.is_array()) return cv::fail("reportIds 须为列表");
  for (const auto& id : list) {
    // Each element is wrapped in a small object so that `id_field` can apply the same check as for
    // a named field.
    auto read = id_field(json{{"id", id}}, "id");
    if (!read) return cv::fail(read.error());
    ids.push_back(*read);
  }
  return ids;
}

cv::result<PenaltyForm> penalty_form_from_json(const json& body) {
  auto target = id_field(body, "targetId");
  auto terms = penalty_terms_from_json(body);
  auto reports = report_ids_of(body);
  // The results are dereferenced and moved only after this check has passed.
  if (auto problem = first_error(target, terms, reports)) return cv::fail(*problem);
  return PenaltyForm{*target, std::move(*terms), std::move(*reports)};
}

struct AppealDecision {
  std::int64_t appeal_id;
  std::string decision;     // upheld, reduced, revoked
  std::optional<int> days;  // for a reduction
};

// `days` is optional in general but required for a reduction. With another decision it has no
// effect on the penalty and only appears in the recorded detail.
cv::result<AppealDecision> appeal_decision_from_json(const json& body) {
  auto appeal = id_field(body, "appealId");
  auto decision = text_field(body, "decision");
  auto days = penalty_days(body, "days");
  if (auto problem = first_error(appeal, decision, days)) return cv::fail(*problem);
  if (*decision != "upheld" && *decision != "reduced" && *decision != "revoked") return cv::fail("未知的复核结论");
  // `decide_appeal` dereferences the days for a reduction and relies on this check.
  if (*decision == "reduced" && !*days) return cv::fail("减期请填写天数");
  return AppealDecision{*appeal, std::move(*decision), *days};
}

// A missing number of days is recorded as an explicit null, not left out.
json days_json(std::optional<int> days) {
  return days ? json(*days) : json(nullptr);
}

// All refusals are settled before the first write. The order is: find the appeal, check that it is
// pending, find its penalty, change the penalty, close the appeal, record the decision.
cv::result<Verdict> decide_appeal(Connection& conn, const AppealDecision& form, std::int64_t staff, std::int64_t now) {
  auto appeal = appeal_state(conn, form.appeal_id);
  if (!appeal) return cv::fail(appeal.error());
  if (!*appeal) return Verdict{not_found(errors::appeal_not_found, "申诉不存在")};
  // Read inside the transaction that also closes the appeal, so an appeal already decided is
  // refused.
  if ((*appeal)->status != "pending") return Verdict{conflict(errors::appeal_decided, "该申诉已复核")};
  auto penalty = penalty_state(conn, (*appeal)->penalty_id);
  if (!penalty) return cv::fail(penalty.error());
  if (!*penalty) return Verdict{not_found(errors::penalty_not_found, "处罚不存在")};
  const PenaltyState& held = **penalty;
  cv::status changed = cv::ok();
  if (form.decision == "reduced") {
    // A permanent penalty has no end to move. This test must come first, because the next one
    // dereferences the end.
    if (!held.ends_at) return Verdict{conflict(errors::permanent_not_reducible, "永久处罚不能减期，可维持或撤销")};
    // An end equal to `now` already counts as over, in line with the strict comparison in the
    // in-force condition.
    if (held.lifted || *held.ends_at <= now) return Verdict{conflict(errors::penalty_over, "该处罚已解除或已过期")};
    changed = move_end(conn, (*appeal)->penalty_id, reduced_end(*held.ends_at, *form.days, now));
  } else if (form.decision == "revoked" && !held.lifted) {
    // If the penalty was lifted earlier, its lifting time is kept and only the appeal is closed. A
    // penalty that has merely expired is still marked as lifted.
    changed = lift(conn, (*appeal)->penalty_id, now);
  }
  // An upheld appeal leaves `changed` at its initial ok, so it goes straight on to closing.
  if (!changed) return cv::fail(changed.error());
  if (auto closed = close_appeal(conn, form.appeal_id, form.decision, now); !closed) return cv::fail(closed.error());
  json detail = {{"penaltyId", std::to_string((*appeal)->penalty_id)}, {"days", days_json(form.days)}};
  // The decision word becomes part of the action: reducing on appeal 12 is recorded as
  // "appeal.reduced" on "appeal:12".
  auto recorded = record_decision(conn, staff, "appeal." + form.decision, "appeal:" + std::to_string(form.appeal_id),
                                  detail.dump(), now);
  if (!recorded) return cv::fail(recorded.error());
  return Verdict{};
}

}  // namespace

// {items, total}; ?active=1 keeps those in force.
cv::result<Reply> on_penalties(Services& services, Call& call) {
  const bool active = flag_param(call, "active", false);
  // The lower limit of 1 matters to `penalty_page`, which subtracts one from the page to get its
  // offset.
  const int page = int_param(call, "page", 1, 1, 100000);
  const int page_size = int_param(call, "pageSize", 16, 1, 100);
  const std::int64_t now = services.clock.now_ms();
  auto listed = services.db.with([&](Connection& conn) { return penalty_page(conn, active, now, page, page_size); });
  if (!listed) return cv::fail(listed.error());
  return Reply(*listed);
}

// The terms and the user's existence are settled before `impose`, which itself checks neither.
cv::result<Reply> on_apply_penalty(Services& services, Call& call) {
  auto form = read_body(call, penalty_form_from_json);
  if (!form) return Reply(bad_input(form.error()));
  const std::int64_t staff = call.user().user_id;
  // Needs no database, so it is answered before a transaction starts.
  if (form->target_id == staff) return Reply(conflict(errors::own_account, "不能处罚自己"));
  const std::int64_t now = services.clock.now_ms();
  auto decided = decide(services.db, [&](Connection& conn) -> cv::result<Verdict> {
    // Checked in the same transaction as the insert, so an unknown user gets a clear refusal.
    auto known = count_of(conn, "SELECT count(*) FROM users WHERE id = ?", form->target_id);
    if (!known) return cv::fail(known.error());
    if (*known == 0) return Verdict{not_found(errors::user_not_found, "用户不存在")};
    auto id = impose(conn, form->target_id, form->terms, form->report_ids, staff, now);
    if (!id) return cv::fail(id.error());
    json detail = {{"penaltyId", std::to_string(*id)},
                   {"action", form->terms.action},
                   {"days", days_json(form->terms.days)},
                   {"reason", form->terms.reason}};
    // If recording fails, the penalty, the ended sessions and the closed reports are rolled back
    // with it.
    auto recorded =
        record_decision(conn, staff, "penalty.apply", "user:" + std::to_string(form->target_id), detail.dump(), now);
    if (!recorded) return cv::fail(recorded.error());
    return Verdict{};
  });
  // Runs only after the transaction has succeeded without a refusal, so a penalty that was rolled
  // back sends no notice. Both tests are needed: the first rules out a failure, the second a
  // refusal.
  if (decided && !*decided) tell_penalised(services, form->target_id, form->terms);
  return decision_reply(decided);
}

// {actionId}: lifts a penalty in force.
cv::result<Reply> on_lift_penalty(Services& services, Call& call) {
  auto id = read_body(call, [](const json& body) { return id_field(body, "actionId"); });
  if (!id) return Reply(bad_input(id.error()));
  const std::int64_t staff = call.user().user_id;
  const std::int64_t now = services.clock.now_ms();
  return decision_reply(decide(services.db, [&](Connection& conn) -> cv::result<Verdict> {
    auto penalty = penalty_state(conn, *id);
    if (!penalty) return cv::fail(penalty.error());
    if (!*penalty) return Verdict{not_found(errors::penalty_not_found, "处罚不存在")};
    // A permanent penalty has no end and can always be lifted unless it already was. For the
    // others, an end at or before `now` is refused.
    if ((*penalty)->lifted || ((*penalty)->ends_at && *(*penalty)->ends_at <= now)) {
      return Verdict{conflict(errors::penalty_over, "该处罚已解除或已过期")};
    }
    // `lift` updates by id alone, so the tests above are what keep an earlier lifting time from
    // being overwritten.
    if (auto lifted = lift(conn, *id, now); !lifted) return cv::fail(lifted.error());
    json detail = {{"userId", std::to_string((*penalty)->user_id)}};
    auto recorded = record_decision(conn, staff, "penalty.lift", "penalty:" + std::to_string(*id), detail.dump(), now);
    if (!recorded) return cv::fail(recorded.error());
    return Verdict{};
  }));
}

// {items}; ?status= keeps one status.
cv::result<Reply> on_appeals(Services& services, Call& call) {
  // A missing parameter becomes an empty string, which lists all appeals. The value is not checked
  // against known statuses; an unknown one simply matches nothing.
  const std::string status = call.query("status").value_or("");
  auto listed = services.db.with([&](Connection& conn) { return appeal_list(conn, status); });
  if (!listed) return cv::fail(listed.error());
  return Reply({{"items", std::move(*listed)}});
}

// {appealId, decision, days}: upheld keeps the penalty, reduced moves its end earlier by the days,
// revoked lifts it.
cv::result<Reply> on_decide_appeal(Services& services, Call& call) {
  auto form = read_body(call, appeal_decision_from_json);
  if (!form) return Reply(bad_input(form.error()));
  const std::int64_t staff = call.user().user_id;
  const std::int64_t now = services.clock.now_ms();
  // `decide` runs the callback before it returns, so capturing these locals by reference is valid.
  return decision_reply(decide(services.db, [&](Connection& conn) { return decide_appeal(conn, *form, staff, now); }));
}

}  // namespace cv::service::admin
