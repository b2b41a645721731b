/*
 * Hashes and checks passwords with libsodium, initialising the library first and then holding one
 * of the cost's slots until the call returns. If the library can't start, hashing returns an error
 * and a check answers false.
 */
#include "service/core/passwords.hpp"

#include <sodium.h>

#include "service/core/slot_limit.hpp"

namespace cv::service {

const HashCost account_password_cost{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, 2};
// 8u << 20 is 8,388,608 bytes, so four at once need about 32 MiB.
const HashCost room_password_cost{2, 8u << 20, 4};

namespace {

// One limit per cost, made on first use.
SlotLimit& slots_for(const HashCost& cost) {
  static SlotLimit account_slots(account_password_cost.at_once);
  static SlotLimit room_slots(room_password_cost.at_once);
  // The cost is recognised by its address, not its values, so callers must pass the named
  // constants themselves.
  return &cost == &room_password_cost ? room_slots : account_slots;
}

}  // namespace

cv::result<std::string> hash_password(std::string_view password, const HashCost& cost) {
  if (sodium_init() < 0) return cv::fail("libsodium failed to initialise");
  char out[crypto_pwhash_STRBYTES];
  SlotLimit::Hold slot(slots_for(cost));
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.passes, cost.memory,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return cv::fail("password hashing ran out of memory");
  }
  return std::string(out);
}

bool password_matches(const std::string& stored_hash, std::string_view password, const HashCost& cost) {
  if (sodium_init() < 0) return false;
  SlotLimit::Hold slot(slots_for(cost));
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace cv::service
