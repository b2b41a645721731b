#pragma once
// Registration, e-mail codes, sign-in and sessions, and the member's own status.
#include "service/account/code_mailer.hpp"
#include "service/account/account_store.hpp"
#include "service/account/session_list_store.hpp"
#include "service/core/rate_limit.hpp"
#include "service/core/reply.hpp"
#include "service/core/call.hpp"
#include "service/core/services.hpp"

namespace cv::service::account {

// Wrong passwords for one address from one client before sign-in pauses there, and for how
// long. The pause is per client so that a stranger's guesses never lock the owner out.
constexpr int login_failures_allowed = 10;
constexpr std::int64_t login_failure_window_seconds = 15 * 60;
// Wrong passwords from one client across every address it tries, in the same window.
constexpr int client_login_failures_allowed = 30;

// What the handlers share for the service's life.
struct Account {
  explicit Account(Services& s) : services(s), store(s.db), sessions(s.db), codes(store, s.outbox) {}

  Services& services;
  AccountStore store;
  SessionListStore sessions;
  CodeMailer codes;
  RateLimit login_failures{login_failures_allowed, login_failure_window_seconds};
  RateLimit client_login_failures{client_login_failures_allowed, login_failure_window_seconds};
};

cv::result<Reply> on_register(Account& account, Call& call);
cv::result<Reply> on_verify(Account& account, Call& call);
cv::result<Reply> on_login(Account& account, Call& call);
cv::result<Reply> on_logout(Account& account, Call& call);
cv::result<Reply> on_me(Account& account, Call& call);
cv::result<Reply> on_forgot(Account& account, Call& call);
cv::result<Reply> on_resend(Account& account, Call& call);
cv::result<Reply> on_reset(Account& account, Call& call);
cv::result<Reply> on_set_status(Account& account, Call& call);

}  // namespace cv::service::account
