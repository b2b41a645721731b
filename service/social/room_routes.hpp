#pragma once
// Friends and rooms: inviting a friend into the caller's room, the squad that opens a room and
// invites up to three friends, and knocking on a friend's password room for its host.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/social/social.hpp"

namespace cv::service::social {

cv::result<Reply> on_invite(Social& social, Call& call);
cv::result<Reply> on_squad(Social& social, Call& call);
cv::result<Reply> on_knock(Social& social, Call& call);
cv::result<Reply> on_knock_resolve(Social& social, Call& call);

}  // namespace cv::service::social
