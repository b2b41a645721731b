#pragma once
// The service's stop as features see it. A stop ends every stream at once, so work that each
// stream's end would do on its own (a write, news for friends) is better done once for all:
// a feature registers that work here, and its streams' ends skip theirs once `stopping`.
#include <atomic>
#include <functional>
#include <vector>

namespace cv::service {

class Shutdown {
 public:
  using Listener = std::function<void()>;

  // At start-up only, while features register, before any request runs.
  void on_stop(Listener listener) { listeners_.push_back(std::move(listener)); }

  // Runs the listeners once, before the streams are ended; later calls do nothing.
  void begin() {
    if (stopping_.exchange(true)) return;
    for (const auto& listener : listeners_) listener();
  }
  bool stopping() const { return stopping_.load(); }

 private:
  std::vector<Listener> listeners_;
  std::atomic<bool> stopping_ = false;
};

}  // namespace cv::service
