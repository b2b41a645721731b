#pragma once
// The account feature's records as the pages send and read them. Decoders trim what the page
// trims and apply the service's rules, so their error texts are the ones the page shows.
#include <nlohmann/json.hpp>
#include <string>

#include "service/account/account_store.hpp"
#include "src/common/result.hpp"

namespace cv::service::account {

// `AuthUser` as the pages read it.
nlohmann::json to_json(const User& user);

struct Registration {
  std::string email;
  std::string password;
  std::string username;
};
struct Credentials {
  std::string email;
  std::string password;
};
struct EmailCode {
  std::string email;
  std::string code;
};
struct PasswordReset {
  std::string email;
  std::string code;
  std::string password;
};

cv::result<Registration> registration_from_json(const nlohmann::json& body);
cv::result<Credentials> credentials_from_json(const nlohmann::json& body);
cv::result<EmailCode> email_code_from_json(const nlohmann::json& body);
cv::result<PasswordReset> reset_from_json(const nlohmann::json& body);
// {oldPassword, newPassword, code} of a signed-in change, checked in the page's order.
struct PasswordChange {
  std::string old_password;
  std::string password;
  std::string code;
};
cv::result<PasswordChange> password_change_from_json(const nlohmann::json& body);
// {email} of the forgot and resend calls.
cv::result<std::string> email_from_json(const nlohmann::json& body);
// {status}: "online", "busy" or "away".
cv::result<std::string> manual_status_from_json(const nlohmann::json& body);

}  // namespace cv::service::account
