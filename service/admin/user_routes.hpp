#pragma once
// The console's user directory: the list, a search, a user's profile, and the role route.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/core/services.hpp"

namespace cv::service::admin {

cv::result<Reply> on_users(Services& services, Call& call);
cv::result<Reply> on_search_users(Services& services, Call& call);
cv::result<Reply> on_user_profile(Services& services, Call& call);
cv::result<Reply> on_set_role(Services& services, Call& call);

}  // namespace cv::service::admin
