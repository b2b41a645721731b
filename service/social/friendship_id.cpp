/*
 * Makes friendship ids and checks the form of one character by character, without asking whether
 * such a friendship exists.
 */
#include "service/social/friendship_id.hpp"

#include "service/core/random_uuid.hpp"

namespace cv::service::social {
namespace {

// 'x' takes a lower-case hex digit, 'y' one of 8, 9, a and b; '-' and '4' stand for themselves.
constexpr std::string_view uuid_shape = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";

bool is_lower_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string new_friendship_id() {
  return new_uuid();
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
