#pragma once
// The feedback inbox: every item, and the staff's internal mark on one.
#include "service/admin/content_state.hpp"

namespace cv::service::admin {

// -> {items: [{id, kind, status, content, image, username, created_at, handler_name, handled_at}]}
cv::result<Reply> on_feedback_list(Content& content, Call& call);
// {id, status} -> {ok}
cv::result<Reply> on_feedback_status(Content& content, Call& call);

}  // namespace cv::service::admin
