#pragma once
// Random ids in the lower-case text form of a version-4 UUID: 36 characters, hexadecimal digits
// and '-', safe in paths and in the chat window's switch.
#include <string>

namespace cv::service {

std::string new_uuid();

}  // namespace cv::service
