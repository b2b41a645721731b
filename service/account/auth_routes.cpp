/*
 * Answers the requests for registering, proving an address with a mailed code, signing in and out,
 * resetting a password, and reading or updating the member's own account. Handlers keep two bad
 * outcomes apart: a refusal meant for the client is returned as a Reply, while a failed store,
 * hash or mail call goes up as cv::fail. Verifying and signing in both end in signed_in, the one
 * place here that starts a session, and forgot and resend both run mail_code_for. They share one
 * Account, which holds the store, the code cooldown and the sign-in limits.
 */
#include "service/account/auth_routes.hpp"

#include <algorithm>
#include <cctype>

#include "service/account/account_rules.hpp"
#include "service/account/errors.hpp"
#include "service/account/account_json.hpp"
#include "service/core/passwords.hpp"
#include "service/core/request.hpp"
#include "service/core/secrets.hpp"
#include "service/moderation/restriction.hpp"

namespace cv::service::account {
namespace {

Refusal refuse(int status, std::string_view code, std::string text) {
  return {status, std::string(code), std::move(text)};
}

// The answer that sends the page to its verify view.
Refusal needs_verification(const std::string& email, std::string text) {
  return {
      403, std::string(errors::needs_verification), std::move(text), {{"needsVerification", true}, {"email", email}}};
}

// Every result other than wrong reads as expired. Handlers also pass expired for an address
// without an account, so that case looks like a spent code. Callers deal with locked first, as it
// needs a waiting time.
Refusal code_failure(CodeCheck check) {
  return check == CodeCheck::wrong ? refuse(400, errors::wrong_code, "验证码错误")
                                   : refuse(400, errors::code_expired, "验证码已失效，请重新获取");
}

// A wrong or spent code, or an account that guessed too often today.
cv::result<Reply> code_refused(Account& account, std::int64_t user_id, CodePurpose purpose, CodeCheck check) {
  if (check != CodeCheck::locked) return Reply(code_failure(check));
  auto wait = account.store.code_guess_wait(user_id, purpose, account.services.clock.now_ms());
  if (!wait) return cv::fail(wait.error());
  // Milliseconds are rounded up to whole seconds, so the client is not told to return too early:
  // 1500 gives 2. The lower bound of 1 covers a lock that ran out between the check and this
  // question, where 0 would name no wait.
  return Reply(retry_after(std::max<std::int64_t>(1, (*wait + 999) / 1000)));
}

Refusal username_taken() {
  return refuse(409, errors::username_taken, "该游戏 ID 已被使用");
}

Refusal already_verified() {
  return refuse(409, errors::already_verified, "邮箱已验证，请直接登录");
}

cv::result<Reply> signed_in(Account& account, const Call& call, const User& user) {
  // Asked before the session starts, so a barred member gets a refusal and no token. On the verify
  // path the address has already been marked verified by then, and stays so.
  auto barred = moderation::check_not_barred(account.services.db, user.id, account.services.clock.now_ms(),
                                             moderation::Activity::sign_in);
  if (!barred) return cv::fail(barred.error());
  // The outer result tells whether the check ran; the optional inside it holds the refusal, if
  // there is one.
  if (*barred) return Reply(**barred);
  auto token = account.services.sessions.start(user.id, {call.header("User-Agent"), call.client_address()});
  if (!token) return cv::fail(token.error());
  return Reply({{"user", to_json(user)}}).with_header("Set-Cookie", session_cookie(*token));
}

// Forgot and resend: mail a code of the purpose to a known address. Unknown addresses get the
// same answer as known ones, so the call cannot be used to find out who has an account.
cv::result<Reply> mail_code_for(Account& account, Call& call, CodePurpose purpose) {
  auto email = read_body(call, email_from_json);
  if (!email) return Reply(bad_input(email.error()));
  std::int64_t now = account.services.clock.now_ms();
  // The turn is taken before the look-up, so an address without an account is held to the same
  // wait as one with an account.
  if (auto wait = account.codes.take_turn(*email, purpose, now)) return Reply(retry_after(wait));
  auto found = account.store.find_by_email(*email);
  if (!found) return cv::fail(found.error());
  if (!*found) return Reply::ok();
  const User& user = (*found)->user;
  // The turn just taken counts for reset only. The page can therefore ask for a verify code
  // straight away, as the cooldown keeps a separate key for each purpose.
  if (purpose == CodePurpose::reset && !user.email_verified) {
    return Reply(needs_verification(user.email, "该账号尚未完成邮箱验证"));
  }
  if (purpose == CodePurpose::verify && user.email_verified) return Reply(already_verified());
  // The code goes to the address as stored, while the cooldown above was counted on the address as
  // typed.
  if (auto issued = account.codes.issue(user.id, user.email, purpose, now); !issued) return cv::fail(issued.error());
  return Reply::ok();
}

// A hash no password is known to match, made once.
const std::string& unknown_address_hash() {
  static const std::string hash = [] {
    // The random token is dropped once hashed. The cost must be the one used for real accounts, or
    // the check in on_login would take a different time for unknown addresses.
    auto made = hash_password(random_token(), account_password_cost);
    return made ? *made : std::string();
  }();
  return hash;
}

// One sign-in attempt's places in the per-client and per-address limits.
class LoginAttempt {
 public:
  LoginAttempt(Account& account, std::string client, std::string_view email, std::int64_t now)
      : account_(account), client_(std::move(client)), address_key_(client_ + " " + folded(email)), now_(now) {}

  // Seconds to wait, or 0 with both places taken.
  std::int64_t wait() {
    if (auto wait = account_.client_login_failures.take(client_, now_)) return wait;
    if (auto wait = account_.login_failures.take(address_key_, now_)) {
      // The address limit refused, so no password will be tried; without this, blocked attempts on
      // one address would use up the client's places for its other addresses.
      account_.client_login_failures.give_back(client_, now_);
      return wait;
    }
    return 0;
  }

  void give_back() {
    account_.client_login_failures.give_back(client_, now_);
    account_.login_failures.give_back(address_key_, now_);
  }

 private:
  // As the address column compares.
  static std::string folded(std::string_view email) {
    std::string key(email);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
  }

  Account& account_;
  // Must stay declared before address_key_: members are initialised in declaration order, and the
  // key is built from client_ because the constructor's parameter has been moved from by then.
  std::string client_;
  std::string address_key_;
  // Kept so that give_back names the same time the places were taken at, however long the hash
  // ran.
  std::int64_t now_;
};

}  // namespace

cv::result<Reply> on_register(Account& account, Call& call) {
  auto form = read_body(call, registration_from_json);
  if (!form) return Reply(bad_input(form.error()));
  // Answers just like a name in use, so the reply does not show that the name is reserved.
  if (reserved_username(form->username)) return Reply(username_taken());
  std::int64_t now = account.services.clock.now_ms();
  auto pending = account.store.find_by_email(form->email);
  if (!pending) return cv::fail(pending.error());
  if (*pending && (*pending)->user.email_verified) {
    return Reply(refuse(409, errors::email_taken, "该邮箱已注册，请直接登录"));
  }
  // Registering a pending address again mails a new code, as a resend would.
  if (*pending) {
    // Only asks, without taking the turn: a username clash further down then costs the address no
    // wait. The cooldown starts in mail().
    if (auto wait = account.codes.wait(form->email, CodePurpose::verify, now)) return Reply(retry_after(wait));
  }
  auto hash = hash_password(form->password, account_password_cost);
  if (!hash) return cv::fail(hash.error());
  FreshCode code = fresh_code(now);
  auto created = account.store.create({form->username, form->email, *hash}, code.issued, now);
  if (!created) return cv::fail(created.error());
  auto [clash, user_id] = *created;
  if (clash == Clash::username) return Reply(username_taken());
  // Still possible after the look-up above, since another request may have claimed the address
  // while the hash was being made.
  if (clash == Clash::email) return Reply(refuse(409, errors::email_taken, "该邮箱已注册，请直接登录"));
  // The account and the code's digest are stored by now. If sending fails, registering again goes
  // through the pending branch, and must wait because mail() starts the cooldown before it sends.
  if (auto mailed = account.codes.mail(form->email, CodePurpose::verify, code, now); !mailed) {
    return cv::fail(mailed.error());
  }
  return Reply({{"ok", true}, {"email", form->email}});
}

cv::result<Reply> on_verify(Account& account, Call& call) {
  auto form = read_body(call, email_code_from_json);
  if (!form) return Reply(bad_input(form.error()));
  auto found = account.store.find_by_email(form->email);
  if (!found) return cv::fail(found.error());
  if (!*found) return Reply(code_failure(CodeCheck::expired));
  User user = std::move((*found)->user);
  if (user.email_verified) return Reply(already_verified());
  auto check = account.store.verify_email(user.id, digest_hex(form->code), account.services.clock.now_ms());
  if (!check) return cv::fail(check.error());
  if (*check != CodeCheck::accepted) return code_refused(account, user.id, CodePurpose::verify, *check);
  // This copy was read before verify_email ran, so it is brought up to date for the answer.
  user.email_verified = true;
  return signed_in(account, call, user);
}

cv::result<Reply> on_login(Account& account, Call& call) {
  auto form = read_body(call, credentials_from_json);
  if (!form) return Reply(bad_input(form.error()));
  std::int64_t now = account.services.clock.now_seconds();
  // Each attempt takes its place before the slow hash and gives it back when the password was
  // right, so parallel guesses cannot all pass one free place.
  LoginAttempt attempt(account, call.client_address(), form->email, now);
  if (auto wait = attempt.wait()) return Reply(retry_after(wait));
  auto found = account.store.find_by_email(form->email);
  if (!found) return cv::fail(found.error());
  // An unknown address costs the same hash as a known one, so the time taken tells nothing.
  const std::string& stored_hash = *found ? (*found)->password_hash : unknown_address_hash();
  // The order matters: the hash comparison runs first, and only then does a missing account count.
  // With the operands swapped, an unknown address would skip the hash and answer faster.
  if (!password_matches(stored_hash, form->password, account_password_cost) || !*found) {
    return Reply(refuse(400, errors::invalid_credentials, "邮箱或密码错误"));
  }
  attempt.give_back();
  const User& user = (*found)->user;
  // Reached only with the right password, so a stranger guessing at passwords does not learn here
  // that the address is unverified. The places in the limits have already been given back.
  if (!user.email_verified) return Reply(needs_verification(user.email, "请先完成邮箱验证"));
  return signed_in(account, call, user);
}

cv::result<Reply> on_logout(Account& account, Call& call) {
  // Without a token there is nothing to end, yet the answer is still success with a cleared
  // cookie, so signing out twice does no harm.
  if (auto token = call.session_token()) {
    if (auto ended = account.services.sessions.end(*token); !ended) return cv::fail(ended.error());
  }
  return Reply::ok().with_header("Set-Cookie", cleared_session_cookie());
}

cv::result<Reply> on_me(Account& account, Call& call) {
  auto found = account.store.find(call.user().user_id);
  if (!found) return cv::fail(found.error());
  // The session was accepted but its user is no longer found, so the caller is treated as signed
  // out.
  if (!*found) return Reply(status_refusal(401));
  return Reply({{"user", to_json(**found)}});
}

cv::result<Reply> on_forgot(Account& account, Call& call) {
  return mail_code_for(account, call, CodePurpose::reset);
}

cv::result<Reply> on_resend(Account& account, Call& call) {
  return mail_code_for(account, call, CodePurpose::verify);
}

cv::result<Reply> on_reset(Account& account, Call& call) {
  auto form = read_body(call, reset_from_json);
  if (!form) return Reply(bad_input(form.error()));
  auto found = account.store.find_by_email(form->email);
  if (!found) return cv::fail(found.error());
  if (!*found) return Reply(code_failure(CodeCheck::expired));
  const std::int64_t user_id = (*found)->user.id;
  const std::string digest = digest_hex(form->code);
  // The code first: a wrong guess costs no hash.
  auto check = account.store.check_code(user_id, CodePurpose::reset, digest, account.services.clock.now_ms());
  if (!check) return cv::fail(check.error());
  if (*check != CodeCheck::accepted) return code_refused(account, user_id, CodePurpose::reset, *check);
  auto hash = hash_password(form->password, account_password_cost);
  if (!hash) return cv::fail(hash.error());
  // The digest is passed again because the code may have expired or been replaced while the hash
  // was made. The result is therefore judged a second time, against a newly read clock.
  check = account.store.reset_password(user_id, digest, *hash, account.services.clock.now_ms());
  if (!check) return cv::fail(check.error());
  if (*check != CodeCheck::accepted) return code_refused(account, user_id, CodePurpose::reset, *check);
  // Every session ended, this one too.
  return Reply::ok().with_header("Set-Cookie", cleared_session_cookie());
}

cv::result<Reply> on_set_status(Account& account, Call& call) {
  auto status = read_body(call, manual_status_from_json);
  if (!status) return Reply(bad_input(status.error()));
  if (auto stored = account.store.set_manual_status(call.user().user_id, *status); !stored) {
    return cv::fail(stored.error());
  }
  // Announced only after the store accepted it, so listeners are not told of a status that failed
  // to save.
  account.services.user_events.status_changed(call.user().user_id, *status);
  return Reply({{"status", *status}});
}

}  // namespace cv::service::account
