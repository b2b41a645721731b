#include <cctype>
#include <memory>

#include "service/account/codes.hpp"
#include "service/account/feature.hpp"
#include "service/account/json.hpp"
#include "service/account/passwords.hpp"
#include "service/core/clock.hpp"
#include "service/core/json_reply.hpp"
#include "service/core/rate_limit.hpp"
#include "service/core/request.hpp"
#include "service/core/secrets.hpp"

namespace cv::service::account {
namespace {

// Wrong passwords per address before sign-in pauses, and for how long.
constexpr int login_failures_allowed = 10;
constexpr std::int64_t login_failure_window_seconds = 15 * 60;

constexpr std::string_view wrong_code_text = "验证码错误";
constexpr std::string_view expired_code_text = "验证码已失效，请重新获取";

// What the handlers share for the service's life.
struct Account {
  explicit Account(Services& s) : services(s), store(s.db), codes(store, s.outbox) {}

  Services& services;
  AccountStore store;
  CodeMailer codes;
  RateLimit login_failures{login_failures_allowed, login_failure_window_seconds};
};

void send_ok(httplib::Response& res) { send_json(res, {{"ok", true}}); }

// The answer that sends the page to its verify view.
void send_needs_verification(httplib::Response& res, const std::string& email, std::string_view text) {
  send_json(res, {{"error", text}, {"code", "needs_verification"}, {"needsVerification", true}, {"email", email}},
            403);
}

void send_code_failure(httplib::Response& res, CodeCheck check) {
  send_error(res, 400, check == CodeCheck::wrong ? "wrong_code" : "code_expired",
             check == CodeCheck::wrong ? wrong_code_text : expired_code_text);
}

void sign_in(Account& account, Call& call, const User& user) {
  auto token = account.services.sessions.start(user.id);
  if (!token) return send_internal_error(call.res, token.error());
  set_session_cookie(call.res, *token);
  send_json(call.res, {{"user", to_json(user)}});
}

void on_register(Account& account, Call& call) {
  auto form = read_body(call.req, registration_from_json);
  if (!form) return send_bad_body(call.res, form.error());
  auto hash = hash_password(form->password);
  if (!hash) return send_internal_error(call.res, hash.error());
  std::int64_t now = unix_seconds();
  FreshCode code = fresh_code(now);
  auto created = account.store.create({form->username, form->email, *hash}, code.issued);
  if (!created) return send_internal_error(call.res, created.error());
  auto [clash, user_id] = *created;
  if (clash == Clash::username) return send_error(call.res, 409, "username_taken", "该游戏 ID 已被使用");
  if (clash == Clash::email) {
    auto existing = account.store.find_by_email(form->email);
    if (!existing) return send_internal_error(call.res, existing.error());
    if (*existing && !(*existing)->user.email_verified) {
      return send_needs_verification(call.res, (*existing)->user.email, "该邮箱已注册，请完成邮箱验证");
    }
    return send_error(call.res, 409, "email_taken", "该邮箱已注册，请直接登录");
  }
  if (auto mailed = account.codes.mail(user_id, form->email, CodePurpose::verify, code, now); !mailed) {
    return send_internal_error(call.res, mailed.error());
  }
  send_json(call.res, {{"ok", true}, {"email", form->email}});
}

void on_verify(Account& account, Call& call) {
  auto form = read_body(call.req, email_code_from_json);
  if (!form) return send_bad_body(call.res, form.error());
  auto found = account.store.find_by_email(form->email);
  if (!found) return send_internal_error(call.res, found.error());
  if (!*found) return send_code_failure(call.res, CodeCheck::expired);
  User user = std::move((*found)->user);
  if (user.email_verified) return send_error(call.res, 409, "already_verified", "邮箱已验证，请直接登录");
  auto check = account.store.verify_email(user.id, digest_hex(form->code), unix_seconds());
  if (!check) return send_internal_error(call.res, check.error());
  if (*check != CodeCheck::accepted) return send_code_failure(call.res, *check);
  user.email_verified = true;
  sign_in(account, call, user);
}

void on_login(Account& account, Call& call) {
  auto form = read_body(call.req, credentials_from_json);
  if (!form) return send_bad_body(call.res, form.error());
  std::int64_t now = unix_seconds();
  // Keyed by the address as typed but case-folded, as the address column compares.
  std::string key = form->email;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (auto wait = account.login_failures.wait(key, now)) return send_retry_after(call.res, wait);
  auto found = account.store.find_by_email(form->email);
  if (!found) return send_internal_error(call.res, found.error());
  if (!*found || !password_matches((*found)->password_hash, form->password)) {
    account.login_failures.note(key, now);
    return send_error(call.res, 400, "invalid_credentials", "邮箱或密码错误");
  }
  const User& user = (*found)->user;
  if (!user.email_verified) return send_needs_verification(call.res, user.email, "请先完成邮箱验证");
  sign_in(account, call, user);
}

void on_logout(Account& account, Call& call) {
  if (auto token = session_token(call.req)) {
    if (auto ended = account.services.sessions.end(*token); !ended) return send_internal_error(call.res, ended.error());
  }
  clear_session_cookie(call.res);
  send_ok(call.res);
}

void on_me(Account& account, Call& call) {
  auto found = account.store.find(call.user().user_id);
  if (!found) return send_internal_error(call.res, found.error());
  if (!*found) return send_status_error(call.res, 401);
  send_json(call.res, {{"user", to_json(**found)}});
}

// Forgot and resend: mail a code of the purpose to a known address. Unknown addresses get the
// same answer as known ones, so the call cannot be used to find out who has an account.
void mail_code_for(Account& account, Call& call, CodePurpose purpose) {
  auto email = read_body(call.req, email_from_json);
  if (!email) return send_bad_body(call.res, email.error());
  auto found = account.store.find_by_email(*email);
  if (!found) return send_internal_error(call.res, found.error());
  if (!*found) return send_ok(call.res);
  const User& user = (*found)->user;
  if (purpose == CodePurpose::reset && !user.email_verified) {
    return send_needs_verification(call.res, user.email, "该账号尚未完成邮箱验证");
  }
  if (purpose == CodePurpose::verify && user.email_verified) {
    return send_error(call.res, 409, "already_verified", "邮箱已验证，请直接登录");
  }
  std::int64_t now = unix_seconds();
  if (auto wait = account.codes.wait(user.id, purpose, now)) return send_retry_after(call.res, wait);
  if (auto issued = account.codes.issue(user.id, user.email, purpose, now); !issued) {
    return send_internal_error(call.res, issued.error());
  }
  send_ok(call.res);
}

void on_reset(Account& account, Call& call) {
  auto form = read_body(call.req, reset_from_json);
  if (!form) return send_bad_body(call.res, form.error());
  auto found = account.store.find_by_email(form->email);
  if (!found) return send_internal_error(call.res, found.error());
  if (!*found) return send_code_failure(call.res, CodeCheck::expired);
  auto hash = hash_password(form->password);
  if (!hash) return send_internal_error(call.res, hash.error());
  auto check = account.store.reset_password((*found)->user.id, digest_hex(form->code), *hash, unix_seconds());
  if (!check) return send_internal_error(call.res, check.error());
  if (*check != CodeCheck::accepted) return send_code_failure(call.res, *check);
  // Every session ended, this one too.
  clear_session_cookie(call.res);
  send_ok(call.res);
}

void on_set_status(Account& account, Call& call) {
  auto status = read_body(call.req, manual_status_from_json);
  if (!status) return send_bad_body(call.res, status.error());
  if (auto stored = account.store.set_manual_status(call.user().user_id, *status); !stored) {
    return send_internal_error(call.res, stored.error());
  }
  account.services.user_events.status_changed(call.user().user_id, *status);
  send_json(call.res, {{"status", *status}});
}

}  // namespace

void register_routes(Router& router, Services& services) {
  auto account = std::make_shared<Account>(services);
  auto handle = [account](void (*handler)(Account&, Call&)) {
    return [account, handler](Call& call) { handler(*account, call); };
  };
  router.post("/api/auth/register", Access::open, handle(on_register));
  router.post("/api/auth/verify", Access::open, handle(on_verify));
  router.post("/api/auth/login", Access::open, handle(on_login));
  router.post("/api/auth/logout", Access::open, handle(on_logout));
  router.get("/api/auth/me", Access::user, handle(on_me));
  router.post("/api/auth/forgot", Access::open,
              [account](Call& call) { mail_code_for(*account, call, CodePurpose::reset); });
  router.post("/api/auth/resend", Access::open,
              [account](Call& call) { mail_code_for(*account, call, CodePurpose::verify); });
  router.post("/api/auth/reset", Access::open, handle(on_reset));
  router.put("/api/auth/status", Access::user, handle(on_set_status));
}

}  // namespace cv::service::account
