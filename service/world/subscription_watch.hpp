#pragma once
// Evaluates every enabled subscription once a second against the service clock, telling each
// subscriber of each event that fell due since the last pass, once.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "service/core/clock.hpp"
#include "service/world/subscription_store.hpp"
#include "service/world/world_events.hpp"

namespace cv::service::world {

class SubscriptionWatch {
 public:
  using Tell = std::function<cv::status(std::int64_t user_id, const Telling& telling)>;

  SubscriptionWatch(SubscriptionStore& store, const Clock& clock, Tell tell);
  ~SubscriptionWatch();
  SubscriptionWatch(const SubscriptionWatch&) = delete;
  SubscriptionWatch& operator=(const SubscriptionWatch&) = delete;

  // Ends the passes; later calls do nothing.
  void stop();
  // One pass over (the last pass, now]; the thread runs these.
  void pass(std::int64_t now);

 private:
  void run();

  SubscriptionStore& store_;
  const Clock& clock_;
  Tell tell_;
  std::int64_t last_ms_;
  std::int64_t last_forget_ms_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace cv::service::world
