#pragma once
// Room passwords, stored hashed. Cheaper than account passwords on purpose: a room password is
// at most twelve letters or digits that live as long as the room, wrong guesses lock the code
// after a few tries, and joins are frequent, so each check costs milliseconds and a few
// megabytes instead of an account hash's tens of megabytes and a tenth of a second.
#include <string>
#include <string_view>

#include "src/common/result.hpp"

namespace cv::service::team {

cv::result<std::string> hash_room_password(std::string_view password);
bool room_password_matches(const std::string& stored_hash, std::string_view password);

}  // namespace cv::service::team
