#pragma once
// Password storage: libsodium's salted, memory-hard Argon2id, in the self-describing text
// form that carries its own salt and parameters, so a stored hash verifies whatever cost it
// was made at. Each hash holds its memory for its duration, so only a few run at once per cost.
#include <cstddef>
#include <string>
#include <string_view>

#include "src/common/result.hpp"

namespace cv::service {

struct HashCost {
  unsigned long long passes;
  std::size_t memory;
  int at_once;
};

// Account passwords: libsodium's interactive limits (tens of megabytes, a tenth of a second).
extern const HashCost account_password_cost;
// Room passwords: cheaper on purpose. A room password is at most twelve letters or digits that
// live as long as the room, wrong guesses lock the code after a few tries, and joins are
// frequent, so each check costs milliseconds and a few megabytes.
extern const HashCost room_password_cost;

cv::result<std::string> hash_password(std::string_view password, const HashCost& cost);
bool password_matches(const std::string& stored_hash, std::string_view password, const HashCost& cost);

}  // namespace cv::service
