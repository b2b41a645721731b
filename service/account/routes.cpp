/*
 * Ties each account path to its handler and states who may call it. Handlers that read call.user()
 * are registered for signed-in users; the open ones work without a caller.
 */
#include <memory>

#include "service/account/auth_routes.hpp"
#include "service/account/feature.hpp"
#include "service/account/security_routes.hpp"

namespace cv::service::account {

void register_routes(Router& router, Services& services) {
  // One object for all routes, so the sign-in limits and code cooldowns are counted together. It
  // keeps a reference to services, which must outlive the routes.
  auto account = std::make_shared<Account>(services);
  router.post("/api/auth/register", Access::open, account, on_register);
  router.post("/api/auth/verify", Access::open, account, on_verify);
  router.post("/api/auth/login", Access::open, account, on_login);
  router.post("/api/auth/logout", Access::open, account, on_logout);
  router.get("/api/auth/me", Access::user, account, on_me);
  router.post("/api/auth/forgot", Access::open, account, on_forgot);
  router.post("/api/auth/resend", Access::open, account, on_resend);
  router.post("/api/auth/reset", Access::open, account, on_reset);
  router.put("/api/auth/status", Access::user, account, on_set_status);
  router.post("/api/auth/password/code", Access::user, account, on_password_code);
  router.put("/api/auth/password", Access::user, account, on_change_password);
  router.get("/api/auth/sessions", Access::user, account, on_sessions);
  // The literal path before the pattern, which would take "revoke-others" for an id.
  router.post("/api/auth/sessions/revoke-others", Access::user, account, on_revoke_others);
  // The group in the pattern is what on_revoke_session reads as call.param(1).
  router.del("/api/auth/sessions/([^/]+)", Access::user, account, on_revoke_session);
}

}  // namespace cv::service::account
