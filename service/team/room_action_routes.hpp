#pragma once
// The room actions that answer the room's new state: seats, rounds, settings, mutes and kicks.
#include "service/team/rooms.hpp"

namespace cv::service::team {

cv::result<Reply> on_slot(Rooms& rooms, Call& call);
cv::result<Reply> on_slot_role(Rooms& rooms, Call& call);
// {slot} moves the caller; {slot, userId} is the host moving someone.
cv::result<Reply> on_move_seat(Rooms& rooms, Call& call);
cv::result<Reply> on_continue(Rooms& rooms, Call& call);
cv::result<Reply> on_cancel(Rooms& rooms, Call& call);
cv::result<Reply> on_settings(Rooms& rooms, Call& call);
cv::result<Reply> on_kick(Rooms& rooms, Call& call);
cv::result<Reply> on_mute_all(Rooms& rooms, Call& call);
cv::result<Reply> on_mute_member(Rooms& rooms, Call& call);

}  // namespace cv::service::team
