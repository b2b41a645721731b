#include "service/account/passwords.hpp"

#include <sodium.h>

#include <semaphore>

namespace cv::service::account {
namespace {

// Each hash holds tens of megabytes for its duration; a burst of sign-ins on every worker
// thread at once would otherwise take gigabytes, so only a few run at a time.
std::counting_semaphore<2> hashing_slots(2);

class HashingSlot {
 public:
  HashingSlot() { hashing_slots.acquire(); }
  ~HashingSlot() { hashing_slots.release(); }
  HashingSlot(const HashingSlot&) = delete;
  HashingSlot& operator=(const HashingSlot&) = delete;
};

}  // namespace

cv::result<std::string> hash_password(std::string_view password) {
  if (sodium_init() < 0) return cv::fail("libsodium failed to initialise");
  char out[crypto_pwhash_STRBYTES];
  HashingSlot slot;
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
    return cv::fail("password hashing ran out of memory");
  }
  return std::string(out);
}

bool password_matches(const std::string& stored_hash, std::string_view password) {
  if (sodium_init() < 0) return false;
  HashingSlot slot;
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace cv::service::account
