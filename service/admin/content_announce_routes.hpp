#pragma once
// Announcements as the console writes them: every one with its read count, and creating,
// editing, publishing or taking down, and deleting one. An announcement that goes live tells
// every signed-in page, whose bar then reloads.
#include "service/admin/content_state.hpp"

namespace cv::service::admin {

// -> {items: [{id, title, body, type, pinned, published, starts_at, ends_at, created_at,
//    updated_at, read_count}]}, the newest first
cv::result<Reply> on_announcements(Content& content, Call& call);
// {title, body, type, pinned, published, startsAt, endsAt} -> {ok, id}
cv::result<Reply> on_create_announcement(Content& content, Call& call);
// The same record, or {published} alone -> {ok}
cv::result<Reply> on_update_announcement(Content& content, Call& call);
cv::result<Reply> on_delete_announcement(Content& content, Call& call);

}  // namespace cv::service::admin
