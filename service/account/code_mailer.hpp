#pragma once
// Mailing six-digit codes: one per user and purpose at a time, at most one a minute, valid
// for fifteen minutes, kept only as a digest.
#include <cstdint>
#include <string>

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

  // Seconds the user must wait before another code of this purpose; 0 when one may go.
  std::int64_t wait(std::int64_t user_id, CodePurpose purpose, std::int64_t now);
  // Mails a code that is already stored (registration stores its first one with the user).
  cv::status mail(std::int64_t user_id, const std::string& email, CodePurpose purpose, const FreshCode& code,
                  std::int64_t now);
  // Stores a new code, replacing the old one, and mails it.
  cv::status issue(std::int64_t user_id, const std::string& email, CodePurpose purpose, std::int64_t now);

 private:
  AccountStore& store_;
  Outbox& outbox_;
  RateLimit cooldown_{1, code_cooldown_seconds};
};

}  // namespace cv::service::account
