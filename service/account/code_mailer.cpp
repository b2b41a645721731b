/*
 * Makes one-time codes, words their mails and spaces them out per address and purpose. A caller
 * either checks wait() and later calls mail() for a code it stored itself, or claims the address
 * with take_turn() and lets issue() store and send. Times arrive in milliseconds and are cut to
 * whole seconds for the cooldown.
 */
#include "service/account/code_mailer.hpp"

#include <cctype>

#include "service/core/secrets.hpp"

namespace cv::service::account {
namespace {

// The prefix gives each purpose its own cooldown, and lower case stops a respelled address from
// getting a second one: "ABC" for a reset becomes "reset:abc".
std::string cooldown_key(std::string_view email, CodePurpose purpose) {
  std::string key = purpose == CodePurpose::verify ? "verify:" : purpose == CodePurpose::reset ? "reset:" : "change:";
  for (char c : email) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

Mail code_mail(const std::string& email, CodePurpose purpose, const std::string& code) {
  if (purpose == CodePurpose::verify) {
    return {email, "青梧工坊邮箱验证码", "你的邮箱验证码是 " + code + "，15 分钟内有效。"};
  }
  if (purpose == CodePurpose::change) {
    return {email, "青梧工坊修改密码验证码",
            "你的修改密码验证码是 " + code + "，15 分钟内有效。修改后其他设备的登录会话将退出。"};
  }
  return {email, "青梧工坊密码重置验证码",
          "你的密码重置验证码是 " + code + "，15 分钟内有效。重置后所有旧会话将退出。"};
}

}  // namespace

FreshCode fresh_code(std::int64_t now) {
  std::string code = random_digits(6);
  return {code, {digest_hex(code), now + code_valid_ms}};
}

std::int64_t CodeMailer::wait(std::string_view email, CodePurpose purpose, std::int64_t now) {
  return cooldown_.wait(cooldown_key(email, purpose), now / 1000);
}

std::int64_t CodeMailer::take_turn(std::string_view email, CodePurpose purpose, std::int64_t now) {
  return cooldown_.take(cooldown_key(email, purpose), now / 1000);
}

cv::status CodeMailer::mail(const std::string& email, CodePurpose purpose, const FreshCode& code, std::int64_t now) {
  // Recorded before sending, so a failed send counts as well.
  cooldown_.note(cooldown_key(email, purpose), now / 1000);
  return outbox_.send(code_mail(email, purpose, code.code));
}

cv::status CodeMailer::issue(std::int64_t user_id, const std::string& email, CodePurpose purpose, std::int64_t now) {
  FreshCode code = fresh_code(now);
  // Stored before it is mailed, so a code that arrives is one the store knows.
  if (auto stored = store_.issue_code(user_id, purpose, code.issued); !stored) return stored;
  return outbox_.send(code_mail(email, purpose, code.code));
}

}  // namespace cv::service::account
