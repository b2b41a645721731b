#pragma once
// The caller's own friend groups: create, rename, delete, and moving a friend between them.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/social/social.hpp"

namespace cv::service::social {

cv::result<Reply> on_group_create(Social& social, Call& call);
cv::result<Reply> on_group_rename(Social& social, Call& call);
cv::result<Reply> on_group_delete(Social& social, Call& call);
cv::result<Reply> on_group_move(Social& social, Call& call);

}  // namespace cv::service::social
