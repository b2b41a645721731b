#pragma once
// The account tables: SQL only, plain records in, results out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/core/database.hpp"

namespace cv::service::account {

struct User {
  std::int64_t id;
  std::string username;
  std::string name;
  std::string email;
  bool email_verified;
  std::string role;
  std::string manual_status;
};

struct StoredLogin {
  User user;
  std::string password_hash;
};

// `change`: a signed-in user changing their password.
enum class CodePurpose { verify, reset, change };

// A code as it is kept: its digest and when it stops working (Unix ms).
struct IssuedCode {
  std::string digest;
  std::int64_t expires_at;
};

struct NewUser {
  std::string username;
  std::string email;
  std::string password_hash;
};

// What stood in the way of a registration, if anything.
enum class Clash { none, email, username };

// `locked`: the account made too many wrong guesses of this purpose today; none is checked.
enum class AdminSessions { keep, end };

enum class CodeCheck { accepted, wrong, expired, locked };

class AccountStore {
 public:
  explicit AccountStore(Database& db) : db_(db) {}

  cv::result<std::optional<User>> find(std::int64_t id);
  cv::result<std::optional<StoredLogin>> find_by_email(std::string_view email);

  // Adds an unverified user together with its first verification code, or replaces the
  // unverified user of the same address and voids its code; answers the id, or the clash that
  // prevented it.
  cv::result<std::pair<Clash, std::int64_t>> create(const NewUser& user, const IssuedCode& code, std::int64_t now);
  cv::status issue_code(std::int64_t user_id, CodePurpose purpose, const IssuedCode& code);

  // Checks a code without using it up; a wrong guess counts.
  cv::result<CodeCheck> check_code(std::int64_t user_id, CodePurpose purpose, std::string_view code_digest,
                                   std::int64_t now);
  // Milliseconds until the account may guess a code of the purpose again.
  cv::result<std::int64_t> code_guess_wait(std::int64_t user_id, CodePurpose purpose, std::int64_t now);

  // Checks a verification code and, when it matches, marks the address verified.
  cv::result<CodeCheck> verify_email(std::int64_t user_id, std::string_view code_digest, std::int64_t now);
  // Checks a reset code and, when it matches, stores the new hash and ends every session.
  cv::result<CodeCheck> reset_password(std::int64_t user_id, std::string_view code_digest,
                                       std::string_view password_hash, std::int64_t now);

  // Checks a change code and, when it matches, stores the new hash and ends every session of
  // the user but `kept_session`.
  cv::result<CodeCheck> change_password(std::int64_t user_id, std::string_view code_digest,
                                        std::string_view password_hash, std::int64_t kept_session, std::int64_t now);
  // The user with their password hash.
  cv::result<std::optional<StoredLogin>> find_login(std::int64_t id);

  cv::status set_manual_status(std::int64_t user_id, std::string_view status);
  // Creates or updates the verified administrator with this address and password. An account
  // registered under its game ID before the name was held keeps it; the administrator then
  // goes by its address, which no game ID can be.
  cv::status put_admin(const NewUser& admin, AdminSessions sessions);

 private:
  Database& db_;
};

}  // namespace cv::service::account
