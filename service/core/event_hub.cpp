#include "service/core/event_hub.hpp"

#include <algorithm>

namespace cv::service {

Subscription::~Subscription() {
  leave();
}

void Subscription::leave() {
  if (!left_.exchange(true)) hub_.remove(this);
}

Subscription::Next Subscription::next(std::chrono::steady_clock::time_point deadline, Frame& out) {
  std::unique_lock lock(mutex_);
  ready_.wait_until(lock, deadline, [this] { return !queue_.empty() || ended_; });
  if (!queue_.empty()) {
    out = std::move(queue_.front());
    queue_.pop_front();
    return Next::frame;
  }
  return ended_ ? Next::ended : Next::idle;
}

bool Subscription::push(const Frame& frame, std::size_t limit) {
  {
    std::lock_guard lock(mutex_);
    if (ended_) return false;
    if (queue_.size() >= limit) {
      queue_.clear();
      ended_ = true;
    } else {
      queue_.push_back(frame);
    }
  }
  ready_.notify_one();
  return true;
}

void Subscription::end(bool dropped) {
  {
    std::lock_guard lock(mutex_);
    if (dropped) queue_.clear();
    ended_ = true;
  }
  ready_.notify_one();
}

cv::result<std::shared_ptr<Subscription>> EventHub::subscribe(const std::string& topic, std::int64_t member) {
  std::lock_guard lock(mutex_);
  if (stopped_) return cv::fail("the service is stopping");
  if (count_ >= max_subscriptions_) return cv::fail("too many open event streams");
  auto subscription = std::make_shared<Subscription>(*this, topic, member);
  topics_[topic].push_back({subscription.get(), subscription});
  ++count_;
  return subscription;
}

std::vector<std::shared_ptr<Subscription>> EventHub::listeners(const std::string& topic) const {
  std::vector<std::shared_ptr<Subscription>> out;
  std::lock_guard lock(mutex_);
  auto found = topics_.find(topic);
  if (found == topics_.end()) return out;
  for (const auto& entry : found->second) {
    if (auto live = entry.weak.lock()) out.push_back(std::move(live));
  }
  return out;
}

// Pushing happens outside the hub's lock, so one topic's fan-out never holds up another's.
void EventHub::publish(const std::string& topic, const Frame& frame) {
  for (const auto& subscription : listeners(topic)) subscription->push(frame, queue_limit_);
}

void EventHub::finish(const std::string& topic, std::optional<std::int64_t> member, const Frame& last) {
  for (const auto& subscription : listeners(topic)) {
    if (member && subscription->member() != *member) continue;
    // The last frame may exceed the limit by one: it must not be what drops the client.
    if (subscription->push(last, queue_limit_ + 1)) subscription->end(false);
  }
}

void EventHub::stop() {
  std::vector<std::shared_ptr<Subscription>> all;
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    for (const auto& [topic, entries] : topics_) {
      for (const auto& entry : entries) {
        if (auto live = entry.weak.lock()) all.push_back(std::move(live));
      }
    }
  }
  for (const auto& subscription : all) subscription->end(true);
}

std::size_t EventHub::subscribers(const std::string& topic) const {
  return listeners(topic).size();
}

std::size_t EventHub::subscribers(const std::string& topic, std::int64_t member) const {
  auto all = listeners(topic);
  return std::count_if(all.begin(), all.end(), [member](const auto& s) { return s->member() == member; });
}

void EventHub::remove(Subscription* subscription) {
  std::lock_guard lock(mutex_);
  auto found = topics_.find(subscription->topic());
  if (found == topics_.end()) return;
  auto& entries = found->second;
  std::erase_if(entries, [subscription](const Entry& entry) { return entry.raw == subscription; });
  if (entries.empty()) topics_.erase(found);
  --count_;
}

}  // namespace cv::service
