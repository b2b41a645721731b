#pragma once
// The per-user event stream "/api/me/events" and the own state that friends see.
#include <memory>

#include "service/core/router.hpp"
#include "service/social/social.hpp"

namespace cv::service::social {

cv::result<StreamOpening> on_user_events(Social& social, Call& call);
// A stop ends every user's streams together: their last-seen times are written in one go.
void record_last_seen_at_stop(const std::shared_ptr<Social>& social);
// Friends hear when the user's manual status turns away or back.
void relay_status_changes(const std::shared_ptr<Social>& social);

}  // namespace cv::service::social
