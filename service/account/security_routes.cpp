/*
 * Lets a signed-in member change the password and look after their sessions. A change takes two
 * requests: on_password_code mails a code to the account's own address, then on_change_password
 * wants that code together with the current password. The session handlers list what is live, end
 * one session by its public id, or end all but the caller's. Each handler takes the user from the
 * call and not from the request body, so a member acts on their own account only.
 */
#include "service/account/security_routes.hpp"

#include "service/account/account_json.hpp"
#include "service/account/errors.hpp"
#include "service/core/clock.hpp"
#include "service/core/passwords.hpp"
#include "service/core/request.hpp"
#include "service/core/secrets.hpp"

namespace cv::service::account {
namespace {

using nlohmann::json;

// Any result but wrong reads as expired, so locked must be handled before this is called.
Refusal code_refusal(CodeCheck check) {
  return check == CodeCheck::wrong ? Refusal{400, std::string(errors::wrong_code), "验证码错误"}
                                   : Refusal{400, std::string(errors::code_expired), "验证码已失效，请重新获取"};
}

// A wrong or spent code, or an account that guessed too often today.
cv::result<Reply> change_code_refused(Account& account, std::int64_t user_id, CodeCheck check) {
  if (check != CodeCheck::locked) return Reply(code_refusal(check));
  auto wait = account.store.code_guess_wait(user_id, CodePurpose::change, account.services.clock.now_ms());
  if (!wait) return cv::fail(wait.error());
  // Rounded up to whole seconds and at least 1: a wait of 2001 ms gives 3, and one that has just
  // run out gives 1.
  return Reply(retry_after(std::max<std::int64_t>(1, (*wait + 999) / 1000)));
}

}  // namespace

cv::result<Reply> on_password_code(Account& account, Call& call) {
  auto found = account.store.find(call.user().user_id);
  if (!found) return cv::fail(found.error());
  if (!*found) return Reply(status_refusal(401));
  const User& user = **found;
  const std::int64_t now = account.services.clock.now_ms();
  // The address comes from the stored account, so the request cannot direct the code elsewhere.
  // The turn is taken before a code is made, so a refused request leaves the earlier code in
  // force.
  if (auto wait = account.codes.take_turn(user.email, CodePurpose::change, now)) return Reply(retry_after(wait));
  if (auto issued = account.codes.issue(user.id, user.email, CodePurpose::change, now); !issued) {
    return cv::fail(issued.error());
  }
  return Reply({{"cooldownSec", code_cooldown_seconds}});
}

cv::result<Reply> on_change_password(Account& account, Call& call) {
  auto form = read_body(call, password_change_from_json);
  if (!form) return Reply(bad_input(form.error()));
  const Caller& caller = call.user();
  auto found = account.store.find_login(caller.user_id);
  if (!found) return cv::fail(found.error());
  if (!*found) return Reply(status_refusal(401));
  const std::string digest = digest_hex(form->code);
  // Read once and used for both code checks, so the time spent hashing does not by itself make a
  // code too old for the second one.
  const std::int64_t now = account.services.clock.now_ms();
  // The code first: without the mailbox no guess of the current password is even weighed.
  auto check = account.store.check_code(caller.user_id, CodePurpose::change, digest, now);
  if (!check) return cv::fail(check.error());
  if (*check != CodeCheck::accepted) return change_code_refused(account, caller.user_id, *check);
  if (!password_matches((*found)->password_hash, form->old_password, account_password_cost)) {
    return Reply(Refusal{400, std::string(errors::wrong_password), "当前密码错误"});
  }
  auto hash = hash_password(form->password, account_password_cost);
  if (!hash) return cv::fail(hash.error());
  // The digest is given again, as the code may have been used or replaced while the two slow hash
  // operations ran. The session id tells the store which session is the caller's own; the mailed
  // text promises that the other devices are signed out.
  check = account.store.change_password(caller.user_id, digest, *hash, caller.session_id, now);
  if (!check) return cv::fail(check.error());
  if (*check != CodeCheck::accepted) return change_code_refused(account, caller.user_id, *check);
  return Reply::ok();
}

cv::result<Reply> on_sessions(Account& account, Call& call) {
  const Caller& caller = call.user();
  auto rows = account.sessions.live_of(caller.user_id, account.services.clock.now_ms());
  if (!rows) return cv::fail(rows.error());
  // Created as an array, so a result without rows is sent as [] and not as null.
  json sessions = json::array();
  for (const auto& row : *rows) {
    sessions.push_back({{"id", row.public_id},
                        {"device", row.device},
                        {"createdAt", iso_utc_millis(row.created_at)},
                        {"lastSeenAt", iso_utc_millis(row.last_seen_at)},
                        {"current", row.id == caller.session_id}});
  }
  return Reply({{"sessions", std::move(sessions)}});
}

cv::result<Reply> on_revoke_session(Account& account, Call& call) {
  auto ended = account.sessions.end(call.user().user_id, call.param(1));
  if (!ended) return cv::fail(ended.error());
  // A false result is no failure of the store: there was no such session to end, for instance
  // because it was revoked a moment ago from another page.
  if (!*ended) return Reply(Refusal{404, std::string(errors::session_not_found), "会话不存在或已结束"});
  return Reply::ok();
}

cv::result<Reply> on_revoke_others(Account& account, Call& call) {
  const Caller& caller = call.user();
  auto revoked = account.sessions.end_others(caller.user_id, caller.session_id, account.services.clock.now_ms());
  if (!revoked) return cv::fail(revoked.error());
  return Reply({{"revoked", *revoked}});
}

}  // namespace cv::service::account
