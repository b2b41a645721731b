/*
 * Connects the console's URLs to their handlers and names the permission each one requires. Lists
 * and profiles are GET routes with a ".view" permission; changes are POST routes with a ".manage"
 * or ".decide" one. The overview handler lives here too, since it only picks a number of days and
 * passes it on.
 */
#include <memory>

#include "service/admin/feature.hpp"
#include "service/admin/overview_desk.hpp"
#include "service/admin/penalty_routes.hpp"
#include "service/admin/report_routes.hpp"
#include "service/admin/user_routes.hpp"
#include "service/core/request.hpp"

namespace cv::service::admin {
namespace {

// ?days= 1 to 365 (14 by default), or "all": from the first registration on.
cv::result<Reply> on_overview(Services& services, Call& call) {
  const std::int64_t now = services.clock.now_ms();
  auto overview = services.db.with([&](Connection& conn) -> cv::result<nlohmann::json> {
    int days = int_param(call, "days", 14, 1, max_overview_days);
    if (call.query("days") == "all") {
      auto all = days_on_record(conn, now);
      if (!all) return cv::fail(all.error());
      // Replaces the parsed number, so the span is not held to max_overview_days here.
      days = *all;
    }
    return overview_of(conn, days, now);
  });
  if (!overview) return cv::fail(overview.error());
  return Reply(*overview);
}

}  // namespace

void register_routes(Router& router, Services& services) {
  // One copy of the services, shared by all the routes below and kept alive for as long as any of
  // them holds the pointer.
  auto staff = std::make_shared<Services>(services);
  router.get("/api/admin/overview", Access::staff("overview.view"), staff, on_overview);

  router.get("/api/admin/users/list", Access::staff("users.view"), staff, on_users);
  router.get("/api/admin/users/search", Access::staff("users.view"), staff, on_search_users);
  router.get("/api/admin/users/([^/]+)/profile", Access::staff("users.view"), staff, on_user_profile);
  router.post("/api/admin/users/role", Access::staff("roles.manage"), staff, on_set_role);

  router.get("/api/admin/reports", Access::staff("review.view"), staff, on_reports);
  // The group matches exactly one path segment, which on_report_thread reads as call.param(1):
  // "12" for /api/admin/reports/12/thread.
  router.get("/api/admin/reports/([^/]+)/thread", Access::staff("review.view"), staff, on_report_thread);
  router.post("/api/admin/reports/review", Access::staff("review.decide"), staff, on_review_report);

  router.get("/api/admin/penalties", Access::staff("penalties.view"), staff, on_penalties);
  router.post("/api/admin/penalties", Access::staff("penalties.manage"), staff, on_apply_penalty);
  router.post("/api/admin/penalties/lift", Access::staff("penalties.manage"), staff, on_lift_penalty);

  router.get("/api/admin/appeals", Access::staff("appeals.view"), staff, on_appeals);
  router.post("/api/admin/appeals/decide", Access::staff("appeals.decide"), staff, on_decide_appeal);
}

}  // namespace cv::service::admin
