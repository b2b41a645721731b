#pragma once
// Changes to a user that other features react to: the account feature tells of them, rooms
// listen, and neither knows the other.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cv::service {

class UserEvents {
 public:
  using StatusListener = std::function<void(std::int64_t user_id, const std::string& status)>;

  // At start-up only, while features register, before any request runs.
  void on_status(StatusListener listener) { status_listeners_.push_back(std::move(listener)); }

  // After the change was committed.
  void status_changed(std::int64_t user_id, const std::string& status) const {
    for (const auto& listener : status_listeners_) listener(user_id, status);
  }

 private:
  std::vector<StatusListener> status_listeners_;
};

}  // namespace cv::service
