#pragma once
// Each user's notification list, which the page frame's bell shows and edits.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/team/notification_store.hpp"

namespace cv::service::team {

// {unread, items}: the newest first.
cv::result<Reply> on_notifications(NotificationStore& store, Call& call);
// {id} or {all: true} -> {ok}
cv::result<Reply> on_notifications_read(NotificationStore& store, Call& call);
cv::result<Reply> on_notifications_delete(NotificationStore& store, Call& call);

}  // namespace cv::service::team
