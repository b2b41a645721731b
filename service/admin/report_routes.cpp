/*
 * Handles the console's requests to list reports, read a report's conversation and decide a
 * report. A decision is parsed into a Review, checked for permission, then carried out by review()
 * on the connection that decide() supplies. Errors travel as failed results, while refusals such
 * as an unknown or already decided report travel as a filled Verdict; an empty Verdict means the
 * decision went through. Only then is the penalised user told.
 */
#include "service/admin/report_routes.hpp"

#include <string>

#include "service/admin/audit_store.hpp"
#include "service/admin/decision.hpp"
#include "service/admin/errors.hpp"
#include "service/admin/penalty_desk.hpp"
#include "service/admin/penalty_notice.hpp"
#include "service/admin/report_desk.hpp"
#include "service/admin/staff_refusals.hpp"
#include "service/core/clock.hpp"
#include "service/core/request.hpp"
#include "service/core/staff_roles.hpp"
#include "service/credit/credit_store.hpp"

namespace cv::service::admin {
namespace {

using nlohmann::json;

// What a reporter loses when their report is found malicious.
constexpr std::int64_t malicious_report_credit = -5;

// review() dereferences `terms` without a check when `actioned` is set, so whoever builds a Review
// must fill it in that case.
struct Review {
  std::int64_t report_id;
  bool actioned;                      // else dismissed
  std::optional<PenaltyTerms> terms;  // for actioned
  bool penalize_reporter = false;     // for dismissed
};

cv::result<Review> review_from_json(const json& body) {
  auto report = id_field(body, "reportId");
  auto decision = text_field(body, "decision");
  if (auto problem = first_error(report, decision)) return cv::fail(*problem);
  // A penalty that is not an object counts as none: that is an error for "actioned", but for
  // "dismissed" it just means the reporter is not penalised.
  const bool has_penalty = has_field(body, "penalty") && body["penalty"].is_object();
  if (*decision == "actioned") {
    if (!has_penalty) return cv::fail("请填写处罚内容");
    auto terms = penalty_terms_from_json(body["penalty"]);
    if (!terms) return cv::fail(terms.error());
    return Review{*report, true, std::move(*terms)};
  }
  if (*decision != "dismissed") return cv::fail("未知的处理结论");
  bool penalize = false;
  if (has_penalty && has_field(body["penalty"], "penalizeReporter")) {
    auto flag = bool_field(body["penalty"], "penalizeReporter");
    if (!flag) return cv::fail(flag.error());
    penalize = *flag;
  }
  return Review{*report, false, std::nullopt, penalize};
}

// `penalised` names the reported user when the report ends in a penalty.
cv::result<Verdict> review(Connection& conn, const Review& form, std::int64_t staff, std::int64_t now,
                           std::optional<std::int64_t>& penalised) {
  auto report = report_state(conn, form.report_id);
  if (!report) return cv::fail(report.error());
  if (!*report) return Verdict{not_found(errors::report_not_found, "举报不存在")};
  // Stops a second decision on the same report, which could otherwise penalise the target or
  // charge the reporter twice.
  if ((*report)->status != "pending") return Verdict{conflict(errors::report_decided, "该举报已处理")};
  const std::string subject = "report:" + std::to_string(form.report_id);
  json detail;
  if (form.actioned) {
    if ((*report)->target_id == staff) return Verdict{conflict(errors::own_account, "不能处罚自己")};
    // This branch does not call close_report; it hands the report id to impose along with the
    // terms.
    auto penalty = impose(conn, (*report)->target_id, *form.terms, {form.report_id}, staff, now);
    if (!penalty) return cv::fail(penalty.error());
    penalised = (*report)->target_id;
    detail = {{"penaltyId", std::to_string(*penalty)},
              {"action", form.terms->action},
              {"days", form.terms->days ? json(*form.terms->days) : json(nullptr)},
              {"reason", form.terms->reason}};
  } else {
    if (auto closed = close_report(conn, form.report_id, "dismissed", staff, now); !closed) {
      return cv::fail(closed.error());
    }
    if (form.penalize_reporter) {
      // Charged to the reporter, not the target; the amount is negative because add_change takes a
      // change, not a new balance.
      auto charged = credit::add_change(conn, (*report)->reporter_id, malicious_report_credit, "恶意举报", now);
      if (!charged) return cv::fail(charged.error());
    }
    detail = {{"penalizeReporter", form.penalize_reporter}};
  }
  auto recorded =
      record_decision(conn, staff, form.actioned ? "report.actioned" : "report.dismissed", subject, detail.dump(), now);
  if (!recorded) return cv::fail(recorded.error());
  return Verdict{};
}

}  // namespace

// {items, total}; ?status=&category= filter, empty for any.
cv::result<Reply> on_reports(Services& services, Call& call) {
  // With page at most 100000 and size at most 100, the offset computed in report_page stays below
  // 10 million and fits an int.
  ReportQuery query{call.query("status").value_or(""), call.query("category").value_or(""),
                    int_param(call, "page", 1, 1, 100000), int_param(call, "pageSize", 16, 1, 100)};
  const std::int64_t now = services.clock.now_ms();
  auto page = services.db.with([&](Connection& conn) { return report_page(conn, query, now); });
  if (!page) return cv::fail(page.error());
  return Reply(*page);
}

cv::result<Reply> on_report_thread(Services& services, Call& call) {
  // The path segment is wrapped in an object so that id_field can check it like a body field. A
  // malformed id gets the same answer as an unknown one.
  auto id = id_field(json{{"id", call.param(1)}}, "id");
  if (!id) return Reply(not_found(errors::report_not_found, "举报不存在"));
  auto thread = services.db.with([&](Connection& conn) -> cv::result<std::optional<json>> {
    auto report = report_state(conn, *id);
    if (!report) return cv::fail(report.error());
    if (!*report) return std::optional<json>{};
    auto found = report_thread(conn, **report);
    if (!found) return cv::fail(found.error());
    return std::optional<json>{std::move(*found)};
  });
  if (!thread) return cv::fail(thread.error());
  if (!*thread) return Reply(not_found(errors::report_not_found, "举报不存在"));
  return Reply(**thread);
}

// {reportId, decision: "actioned", penalty {action, days, reason}} penalises the target (which
// also needs "penalties.manage"); {reportId, decision: "dismissed", penalty? {penalizeReporter}}
// closes it, taking 5 from the reporter's credit when the report was malicious.
cv::result<Reply> on_review_report(Services& services, Call& call) {
  auto form = read_body(call, review_from_json);
  if (!form) return Reply(bad_input(form.error()));
  // The route itself asks only for "review.decide", so the extra permission is checked here, once
  // the body has shown which decision it is.
  if (form->actioned && !has_permission(call.user().role, "penalties.manage")) return Reply(status_refusal(403));
  const std::int64_t staff = call.user().user_id;
  const std::int64_t now = services.clock.now_ms();
  std::optional<std::int64_t> penalised;
  auto decided = decide(services.db, [&](Connection& conn) { return review(conn, *form, staff, now, penalised); });
  // `penalised` alone is not enough: review() sets it before recording the decision, which can
  // still fail. The result must also hold no error and no refusal.
  if (decided && !*decided && penalised) tell_penalised(services, *penalised, *form->terms);
  return decision_reply(decided);
}

}  // namespace cv::service::admin
