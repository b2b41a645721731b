#pragma once
// The chat of custom rooms: pages of messages, the catch-up after a reconnect, and sending,
// which every listener (the sender too) gets as a "chat" frame.
#include "service/team/rooms.hpp"

namespace cv::service::team {

// ?limit&before&after -> {messages, full}: `full` says the answer reaches back to the room's
// first message.
cv::result<Reply> on_messages(Rooms& rooms, Call& call);
// {body} -> {message}
cv::result<Reply> on_send(Rooms& rooms, Call& call);

}  // namespace cv::service::team
