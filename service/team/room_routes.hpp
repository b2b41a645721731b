#pragma once
// Rooms coming and going: create, lobby, code check, join, read, leave, goodbye, disband and
// the heartbeat.
#include "service/team/rooms.hpp"

namespace cv::service::team {

cv::result<Reply> on_lobby(Rooms& rooms, Call& call);
cv::result<Reply> on_create(Rooms& rooms, Call& call);
cv::result<Reply> on_join_check(Rooms& rooms, Call& call);
cv::result<Reply> on_join(Rooms& rooms, Call& call);
cv::result<Reply> on_state(Rooms& rooms, Call& call);
cv::result<Reply> on_leave(Rooms& rooms, Call& call);
cv::result<Reply> on_disband(Rooms& rooms, Call& call);
cv::result<Reply> on_goodbye(Rooms& rooms, Call& call);
cv::result<Reply> on_heartbeat(Rooms& rooms, Call& call);

}  // namespace cv::service::team
