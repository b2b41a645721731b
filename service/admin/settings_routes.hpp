#pragma once
// The service's settings in the console, and the warframe list's synchronisation. The mail
// password goes in only: answers carry whether one is stored (`smtpPassSet`), never the password.
#include "service/admin/content_state.hpp"

namespace cv::service::admin {

// -> {smtpHost, smtpPort, smtpUser, smtpPassSet, smtpFrom, warframeSyncUrl}
cv::result<Reply> on_settings(Content& content, Call& call);
// {smtpHost, smtpPort, smtpUser, smtpPass?, smtpFrom, warframeSyncUrl} -> {ok}; an empty or absent
// password keeps the stored one.
cv::result<Reply> on_write_settings(Content& content, Call& call);
// {} -> {synced, count}. Nothing outside this machine can be reached, so with an address saved
// this answers at once that the source is out of reach, rather than waiting on it.
cv::result<Reply> on_sync_warframes(Content& content, Call& call);

}  // namespace cv::service::admin
