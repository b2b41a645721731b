#pragma once
// Direct messages of a friendship: pages of history, sending, read marks, recalls, clearing
// the own view, and typing pings.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/social/social.hpp"

namespace cv::service::social {

cv::result<Reply> on_messages(Social& social, Call& call);
cv::result<Reply> on_send(Social& social, Call& call);
cv::result<Reply> on_read(Social& social, Call& call);
cv::result<Reply> on_recall(Social& social, Call& call);
cv::result<Reply> on_clear(Social& social, Call& call);
cv::result<Reply> on_typing(Social& social, Call& call);

}  // namespace cv::service::social
