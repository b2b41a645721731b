#include <memory>

#include "service/account/auth_routes.hpp"
#include "service/account/feature.hpp"

namespace cv::service::account {

void register_routes(Router& router, Services& services) {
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
}

}  // namespace cv::service::account
