#pragma once
// Telling friends how a user is: every change of presence goes to each friend's pages, and
// coming online also to the friends who asked to be told.
#include <cstdint>

#include "service/social/social.hpp"

namespace cv::service::social {

// "friend_presence" with the user's whole presence, to every friend.
cv::status announce_presence(Social& social, std::int64_t user);
// "friend_online" to the watching friends, then the presence to every friend.
cv::status announce_arrival(Social& social, std::int64_t user);

}  // namespace cv::service::social
