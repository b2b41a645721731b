#include "service/account/passwords.hpp"

#include <sodium.h>

#include "service/core/slot_limit.hpp"

namespace cv::service::account {
namespace {

// Each hash holds tens of megabytes for its duration; a burst of sign-ins on every worker
// thread at once would otherwise take gigabytes, so only a few run at a time.
SlotLimit hashing_slots(2);

}  // namespace

cv::result<std::string> hash_password(std::string_view password) {
  if (sodium_init() < 0) return cv::fail("libsodium failed to initialise");
  char out[crypto_pwhash_STRBYTES];
  SlotLimit::Hold slot(hashing_slots);
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return cv::fail("password hashing ran out of memory");
  }
  return std::string(out);
}

bool password_matches(const std::string& stored_hash, std::string_view password) {
  if (sodium_init() < 0) return false;
  SlotLimit::Hold slot(hashing_slots);
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace cv::service::account
