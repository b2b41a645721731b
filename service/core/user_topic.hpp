#pragma once
// The per-user event stream's topic on the hub: every page a signed-in user holds listens to
// it, so any feature tells the user's pages of something by publishing there.
#include <cstdint>
#include <string>

namespace cv::service {

inline std::string user_topic(std::int64_t user) {
  return "user:" + std::to_string(user);
}

}  // namespace cv::service
