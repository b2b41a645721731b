#pragma once
// The caller's own state that friends see (in game, looking for a group, signature), the
// notification switches.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/social/social.hpp"

namespace cv::service::social {

cv::result<Reply> on_state(Social& social, Call& call);
cv::result<Reply> on_lfg(Social& social, Call& call);
cv::result<Reply> on_signature(Social& social, Call& call);
cv::result<Reply> on_prefs(Social& social, Call& call);
cv::result<Reply> on_put_prefs(Social& social, Call& call);

}  // namespace cv::service::social
