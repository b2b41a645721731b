/*
 * Hashes and checks room passwords with libsodium's Argon2id, letting at most four calls do the
 * memory-heavy work at once.
 */
#include "service/team/room_passwords.hpp"

#include <sodium.h>

#include "service/core/slot_limit.hpp"

namespace cv::service::team {
namespace {

// Argon2id, two passes over 8 MiB.
constexpr unsigned long long hash_passes = 2;
// In bytes for each call, so four slots together take about 32 MiB.
constexpr std::size_t hash_memory = 8u << 20;

// Bounds the memory a burst of joins can take at once.
SlotLimit hashing_slots(4);

}  // namespace

cv::result<std::string> hash_room_password(std::string_view password) {
  if (sodium_init() < 0) return cv::fail("libsodium failed to initialise");
  char out[crypto_pwhash_STRBYTES];
  SlotLimit::Hold slot(hashing_slots);
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), hash_passes, hash_memory,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return cv::fail("room password hashing ran out of memory");
  }
  // The buffer ends in a zero byte and already carries salt and cost, so checking needs no other
  // record.
  return std::string(out);
}

bool room_password_matches(const std::string& stored_hash, std::string_view password) {
  if (sodium_init() < 0) return false;
  SlotLimit::Hold slot(hashing_slots);
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace cv::service::team
