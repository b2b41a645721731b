#pragma once
// Friendship ids are random UUIDs in lower-case text: they name a conversation in paths and
// in the chat window's switch, whose rule admits only hexadecimal digits and '-'.
#include <string>
#include <string_view>

namespace cv::service::social {

std::string new_friendship_id();
// Exactly the form new_friendship_id writes.
bool valid_friendship_id(std::string_view text);

}  // namespace cv::service::social
