#pragma once
// The title library: the catalogue with each title's holder count, creating, renaming and
// deleting a title (only once nobody holds it), and granting or revoking one for a user.
#include "service/admin/content_state.hpp"

namespace cv::service::admin {

// -> {titles: [{id, displayName, color, members}]}
cv::result<Reply> on_titles(Content& content, Call& call);
// {displayName, color} -> {ok, id}
cv::result<Reply> on_create_title(Content& content, Call& call);
// {id, displayName, color} -> {ok}
cv::result<Reply> on_update_title(Content& content, Call& call);
// {id} -> {ok}
cv::result<Reply> on_delete_title(Content& content, Call& call);
// {targetUserId, titleId} -> {ok}
cv::result<Reply> on_grant_title(Content& content, Call& call);
cv::result<Reply> on_revoke_title(Content& content, Call& call);

}  // namespace cv::service::admin
