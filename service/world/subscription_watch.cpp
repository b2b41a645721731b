/*
 * Runs a thread that wakes each second and calls pass with the clock's time. A pass reads the
 * enabled subscriptions, asks due_between what fell due in its window, records each telling in the
 * store and hands the new ones to tell_. The mutex guards only stopping_, and is released during a
 * pass so that stop can set the flag; stop then waits for the running pass to end.
 */
#include "service/world/subscription_watch.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "service/world/world_time.hpp"

namespace cv::service::world {
namespace {

// A pass never looks further back than this: after a long pause (or a clock moved far
// ahead) only the events just due are told, not a flood of old ones.
constexpr std::int64_t longest_look_back_ms = 10 * minute_ms;
constexpr std::int64_t keep_tellings_ms = 30 * day_ms;

}  // namespace

SubscriptionWatch::SubscriptionWatch(SubscriptionStore& store, const Clock& clock, Tell tell)
    : store_(store), clock_(clock), tell_(std::move(tell)), last_ms_(clock.now_ms()), last_forget_ms_(last_ms_) {
  thread_ = std::thread([this] { run(); });
}

SubscriptionWatch::~SubscriptionWatch() {
  stop();
}

void SubscriptionWatch::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // A stop called from within tell_ runs on this very thread, which cannot join itself.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void SubscriptionWatch::run() {
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
    lock.unlock();
    pass(clock_.now_ms());
    lock.lock();
  }
}

void SubscriptionWatch::pass(std::int64_t now) {
  // If the last pass was at 12:00 and now is 12:30, the window starts at 12:20. A clock set back
  // gives an empty window until it passes last_ms_ again.
  std::int64_t from = std::max(last_ms_, now - longest_look_back_ms);
  if (now <= from) return;
  last_ms_ = now;
  auto subscriptions = store_.enabled();
  if (!subscriptions) {
    std::fprintf(stderr, "world subscriptions not read: %s\n", subscriptions.error().c_str());
    return;
  }
  for (const auto& [user, sub] : *subscriptions) {
    for (const auto& telling : due_between(sub, from, now)) {
      auto first = store_.first_telling(user, sub, telling.event, now);
      if (!first) std::fprintf(stderr, "world event not recorded: %s\n", first.error().c_str());
      // Recording comes before telling, so a telling that fails is not repeated.
      if (!first || !*first) continue;
      if (auto told = tell_(user, telling); !told)
        std::fprintf(stderr, "world event not told: %s\n", told.error().c_str());
    }
  }
  if (now - last_forget_ms_ >= day_ms) {
    last_forget_ms_ = now;
    if (auto forgot = store_.forget_tellings(now - keep_tellings_ms); !forgot) {
      std::fprintf(stderr, "old world tellings not forgotten: %s\n", forgot.error().c_str());
    }
  }
}

}  // namespace cv::service::world
