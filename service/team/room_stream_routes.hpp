#pragma once
// The per-room event stream. A member's first open stream makes it online for the others and
// its last one closing makes it offline; observers stay invisible.
#include <memory>

#include "service/core/router.hpp"
#include "service/team/rooms.hpp"

namespace cv::service::team {

cv::result<StreamOpening> on_events(Rooms& rooms, Call& call);

// Tells a room when a member changes its own status.
void relay_member_status(const std::shared_ptr<Rooms>& rooms);

}  // namespace cv::service::team
