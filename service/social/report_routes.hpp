#pragma once
// Reports of players: from a direct-message conversation (optionally quoting a message), from
// a room or a trade; checked against what the caller can have seen.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/social/social.hpp"

namespace cv::service::social {

cv::result<Reply> on_report(Social& social, Call& call);

}  // namespace cv::service::social
