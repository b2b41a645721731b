#pragma once
// The console's penalties and appeals: list, impose, lift; list and decide appeals.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/core/services.hpp"

namespace cv::service::admin {

cv::result<Reply> on_penalties(Services& services, Call& call);
cv::result<Reply> on_apply_penalty(Services& services, Call& call);
cv::result<Reply> on_lift_penalty(Services& services, Call& call);
cv::result<Reply> on_appeals(Services& services, Call& call);
cv::result<Reply> on_decide_appeal(Services& services, Call& call);

}  // namespace cv::service::admin
