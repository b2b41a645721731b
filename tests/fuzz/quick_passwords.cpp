// The service's password storage at libsodium's lowest Argon2id cost, for the request-path fuzz
// target only: at the real cost each sign-in or registration an input makes takes a tenth of a
// second, and the hunt would spend its time hashing. Stored hashes carry their cost, so the
// service's checks work the same on them.
#include <sodium.h>

#include "service/core/passwords.hpp"

namespace cv::service {

const HashCost account_password_cost{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN, 2};
const HashCost room_password_cost{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN, 4};

cv::result<std::string> hash_password(std::string_view password, const HashCost& cost) {
  if (sodium_init() < 0) return cv::fail("libsodium failed to initialise");
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.passes, cost.memory,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return cv::fail("password hashing ran out of memory");
  }
  return std::string(out);
}

bool password_matches(const std::string& stored_hash, std::string_view password, const HashCost&) {
  if (sodium_init() < 0) return false;
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace cv::service
