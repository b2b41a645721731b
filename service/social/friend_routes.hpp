/*
 * Declares the friend endpoints' handlers, which share one signature so that each can be bound to
 * the same Social state; a failed result carries an error, while refusals come as ordinary
 * replies.
 */
#pragma once
// Friends: the snapshot, recent teammates, requests, accepting, declining, removing, watching.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/social/social.hpp"

namespace cv::service::social {

cv::result<Reply> on_friends(Social& social, Call& call);
cv::result<Reply> on_recent(Social& social, Call& call);
cv::result<Reply> on_request(Social& social, Call& call);
cv::result<Reply> on_accept(Social& social, Call& call);
cv::result<Reply> on_decline(Social& social, Call& call);
cv::result<Reply> on_remove(Social& social, Call& call);
cv::result<Reply> on_watch(Social& social, Call& call);

}  // namespace cv::service::social
