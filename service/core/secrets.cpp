/*
 * Draws random tokens and digits from libsodium and hashes text with it, giving the results as
 * printable strings. Each public function first makes sure the library is initialised, and throws
 * if that failed.
 */
#include "service/core/secrets.hpp"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace cv::service {
namespace {

void ensure_sodium() {
  // sodium_init is idempotent and thread-safe; without it the random source may be unseeded.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium failed to initialise");
}

std::string hex(const unsigned char* bytes, std::size_t size) {
  // sodium_bin2hex also writes a closing zero byte: 32 bytes need 65 characters, and pop_back
  // leaves 64.
  std::string out(size * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, size);
  out.pop_back();
  return out;
}

}  // namespace

std::string random_token() {
  ensure_sodium();
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  return hex(bytes.data(), bytes.size());
}

std::string random_digits(int count) {
  ensure_sodium();
  std::string out;
  // Reducing a random byte modulo 10 would favour 0 to 5, as 256 is not a multiple of 10. A count
  // of 0 or less gives an empty string.
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>('0' + randombytes_uniform(10)));
  return out;
}

std::string digest_hex(std::string_view text) {
  ensure_sodium();
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return hex(digest.data(), digest.size());
}

}  // namespace cv::service
