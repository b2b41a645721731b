#pragma once
// The signed-in user's own security: the password change with a mailed code, and the list of
// their sessions with revoking one or all the others.
#include "service/account/auth_routes.hpp"

namespace cv::service::account {

// {} -> {cooldownSec}; 429 with retryAfter while the last code is fresh.
cv::result<Reply> on_password_code(Account& account, Call& call);
// {code, newPassword, oldPassword} -> {ok}; every other session of the user ends.
cv::result<Reply> on_change_password(Account& account, Call& call);
// {sessions: [{id, device, createdAt, lastSeenAt, current}]}
cv::result<Reply> on_sessions(Account& account, Call& call);
// DELETE /api/auth/sessions/<id> -> {ok}
cv::result<Reply> on_revoke_session(Account& account, Call& call);
// {} -> {revoked}
cv::result<Reply> on_revoke_others(Account& account, Call& call);

}  // namespace cv::service::account
