#include "service/social/friendship_id.hpp"

#include <sodium.h>

#include <array>
#include <cstdint>

namespace cv::service::social {
namespace {

constexpr std::string_view uuid_shape = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";

bool is_lower_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string new_friendship_id() {
  std::array<std::uint8_t, 16> bytes;
  randombytes_buf(bytes.data(), bytes.size());
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the standard variant
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 0x0F];
  }
  return out;
}

bool valid_friendship_id(std::string_view text) {
  if (text.size() != uuid_shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char want = uuid_shape[i];
    char c = text[i];
    if (want == '-' || want == '4') {
      if (c != want) return false;
    } else if (want == 'y') {
      if (c != '8' && c != '9' && c != 'a' && c != 'b') return false;
    } else if (!is_lower_hex(c)) {
      return false;
    }
  }
  return true;
}

}  // namespace cv::service::social
