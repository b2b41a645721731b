/*
 * Turns request bodies into checked records, and a user into the JSON the pages read. Each decoder
 * takes its fields one at a time and returns at the first failure, so the order of the checks
 * decides which error text the page shows. Addresses, codes and game IDs are read trimmed,
 * passwords and the status as they were sent. Only form is judged here; stored accounts are not
 * consulted.
 */
#include "service/account/account_json.hpp"

#include "service/account/account_rules.hpp"
#include "service/core/request.hpp"
#include "service/core/staff_roles.hpp"

namespace cv::service::account {
namespace {

using nlohmann::json;

constexpr std::string_view bad_code_text = "请输入邮箱和 6 位验证码";
constexpr std::string_view bad_new_password_text = "新密码需为 6 到 128 位字母、数字或符号";

// The empty case comes before the format rule because valid_email refuses an empty address too,
// and would hide the more helpful text.
cv::result<std::string> email_field(const json& body) {
  auto email = trimmed_text_field(body, "email");
  if (!email) return email;
  if (email->empty()) return cv::fail("请输入邮箱");
  if (!valid_email(*email)) return cv::fail("邮箱格式不正确");
  return email;
}

cv::result<EmailCode> email_and_code(const json& body) {
  auto email = email_field(body);
  if (!email) return cv::fail(email.error());
  auto code = trimmed_text_field(body, "code");
  if (!code) return cv::fail(code.error());
  // An empty code, "12345" and "12a456" all get this same text.
  if (!valid_code(*code)) return cv::fail(std::string(bad_code_text));
  return EmailCode{std::move(*email), std::move(*code)};
}

}  // namespace

// The id goes out twice, as text in "id" and as a number in "uid". Permissions are worked out from
// the role on each call. User has no password hash, so none can reach a page this way.
json to_json(const User& user) {
  return {{"id", std::to_string(user.id)},
          {"uid", user.id},
          {"username", user.username},
          {"name", user.name},
          {"email", user.email},
          {"emailVerified", user.email_verified},
          {"role", user.role},
          {"permissions", role_permissions(user.role)},
          {"manualStatus", user.manual_status}};
}

cv::result<Registration> registration_from_json(const json& body) {
  auto username = trimmed_text_field(body, "username");
  if (!username) return cv::fail(username.error());
  if (!valid_username(*username)) return cv::fail("游戏 ID 需以字母开头，3-16 位，仅支持字母、数字和下划线");
  auto email = email_field(body);
  if (!email) return cv::fail(email.error());
  // Read untrimmed: a space at either end stays in and makes valid_password refuse it, rather than
  // being dropped without the user knowing.
  auto password = text_field(body, "password");
  if (!password) return cv::fail(password.error());
  if (!valid_password(*password)) return cv::fail("密码需为 6 到 128 位字母、数字或符号");
  return Registration{std::move(*email), std::move(*password), std::move(*username)};
}

cv::result<Credentials> credentials_from_json(const json& body) {
  auto email = trimmed_text_field(body, "email");
  if (!email) return cv::fail(email.error());
  auto password = text_field(body, "password");
  if (!password) return cv::fail(password.error());
  // Signing in asks just for a non-empty password; the rule for new passwords is not applied here.
  if (email->empty() || password->empty()) return cv::fail("请输入邮箱和密码");
  // Checked before the address keys anything the service keeps, such as the sign-in limits.
  if (!valid_email(*email)) return cv::fail("邮箱格式不正确");
  return Credentials{std::move(*email), std::move(*password)};
}

cv::result<EmailCode> email_code_from_json(const json& body) {
  return email_and_code(body);
}

cv::result<PasswordReset> reset_from_json(const json& body) {
  auto address = email_and_code(body);
  if (!address) return cv::fail(address.error());
  auto password = text_field(body, "password");
  if (!password) return cv::fail(password.error());
  if (!valid_password(*password)) return cv::fail(std::string(bad_new_password_text));
  return PasswordReset{std::move(address->email), std::move(address->code), std::move(*password)};
}

cv::result<PasswordChange> password_change_from_json(const json& body) {
  auto old_password = text_field(body, "oldPassword");
  if (!old_password) return cv::fail(old_password.error());
  // Whether this is the account's current password is not decided here; it only has to be present.
  if (old_password->empty()) return cv::fail("请输入当前密码");
  auto password = text_field(body, "newPassword");
  if (!password) return cv::fail(password.error());
  if (!valid_password(*password)) return cv::fail(std::string(bad_new_password_text));
  auto code = trimmed_text_field(body, "code");
  if (!code) return cv::fail(code.error());
  // The shared text also asks for an address, which this form does not have.
  if (!valid_code(*code)) return cv::fail("请输入 6 位数字验证码");
  return PasswordChange{std::move(*old_password), std::move(*password), std::move(*code)};
}

cv::result<std::string> email_from_json(const json& body) {
  return email_field(body);
}

cv::result<std::string> manual_status_from_json(const json& body) {
  auto status = text_field(body, "status");
  if (!status) return status;
  // The match is exact, so "Online" and " busy" are refused.
  if (*status != "online" && *status != "busy" && *status != "away") return cv::fail("状态须为 online、busy 或 away");
  return status;
}

}  // namespace cv::service::account
