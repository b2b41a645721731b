#pragma once
// Mailing six-digit codes: one per user and purpose at a time, at most one a minute, valid
// for fifteen minutes, kept only as a digest.
#include <cstdint>
#include <string>
#include <string_view>

#include "service/account/account_store.hpp"
#include "service/core/outbox.hpp"
#include "service/core/rate_limit.hpp"

namespace cv::service::account {

constexpr std::int64_t code_valid_ms = 15 * 60 * 1000;
constexpr std::int64_t code_cooldown_seconds = 60;

struct FreshCode {
  std::string code;
  IssuedCode issued;
};

// `now` and every time here: Unix ms.
FreshCode fresh_code(std::int64_t now);

class CodeMailer {
 public:
  CodeMailer(AccountStore& store, Outbox& outbox) : store_(store), outbox_(outbox) {}

  // Seconds before another code of this purpose may go to the address as typed (case aside),
  // whether or not it has an account; 0 when one may.
  std::int64_t wait(std::string_view email, CodePurpose purpose, std::int64_t now);
  // wait() that, when a code may go, starts the address's next wait at once.
  std::int64_t take_turn(std::string_view email, CodePurpose purpose, std::int64_t now);
  // Mails a code that is already stored (registration stores its first one with the user).
  cv::status mail(const std::string& email, CodePurpose purpose, const FreshCode& code, std::int64_t now);
  // Stores a new code, replacing the old one, and mails it; the caller took the address's turn.
  cv::status issue(std::int64_t user_id, const std::string& email, CodePurpose purpose, std::int64_t now);

 private:
  AccountStore& store_;
  Outbox& outbox_;
  RateLimit cooldown_{1, code_cooldown_seconds};
};

}  // namespace cv::service::account
