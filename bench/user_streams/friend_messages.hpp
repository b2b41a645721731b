#pragma once
// Every user sends its friend one direct message per period, the users spread evenly over it;
// the message's text tells which round it was, so its frame can be matched on arrival.
#include <optional>
#include <string>
#include <vector>

#include "bench/transport/paced_requests.hpp"
#include "bench/user_streams/friend_pairs.hpp"

namespace cv_bench {

// The first `count` users send; `every` is each one's period.
PacedRequests friend_messages(Loop& loop, int port, const std::vector<BefriendedUser>& users, int count,
                              Clock::duration every, int connections);

// The round a "friend_msg" frame's data carries; nothing for another message or a bad frame.
std::optional<int> round_of_message(const std::string& frame_data);

}  // namespace cv_bench
