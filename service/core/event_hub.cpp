#include "service/core/event_hub.hpp"

#include <algorithm>

namespace cv::service {
namespace {

// Subscriptions that have not ended. Called with the hub's lock held: a subscription leaves
// the hub from its destructor under that lock, so every one still listed is alive.
template <class Key, class Entries>
std::size_t open_count(const std::map<Key, Entries>& index, const Key& key) {
  auto found = index.find(key);
  if (found == index.end()) return 0;
  return std::count_if(found->second.begin(), found->second.end(),
                       [](const auto& entry) { return !entry.raw->ended(); });
}

// The oldest open subscriptions beyond the `keep` newest ones, as above.
template <class Key, class Entries>
std::vector<std::shared_ptr<Subscription>> oldest_over(const std::map<Key, Entries>& index, const Key& key,
                                                       std::size_t keep) {
  std::vector<std::shared_ptr<Subscription>> out;
  std::size_t open = open_count(index, key);
  if (open <= keep) return out;
  for (const auto& entry : index.find(key)->second) {
    if (out.size() == open - keep) break;
    if (entry.raw->ended()) continue;
    if (auto live = entry.weak.lock()) out.push_back(std::move(live));
  }
  return out;
}

template <class Key, class Entries>
void erase_entry(std::map<Key, Entries>& index, const Key& key, const Subscription* subscription) {
  auto found = index.find(key);
  if (found == index.end()) return;
  std::erase_if(found->second, [subscription](const auto& entry) { return entry.raw == subscription; });
  if (found->second.empty()) index.erase(found);
}

}  // namespace

Subscription::~Subscription() {
  leave();
}

void Subscription::leave() {
  if (!left_.exchange(true)) hub_.remove(this);
}

Subscription::Next Subscription::take(Frame& out) {
  std::lock_guard lock(mutex_);
  if (!queue_.empty()) {
    out = std::move(queue_.front());
    queue_.pop_front();
    return Next::frame;
  }
  return ended_ ? Next::ended : Next::idle;
}

void Subscription::on_wake(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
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
  wake();
  return true;
}

void Subscription::end(bool dropped) {
  {
    std::lock_guard lock(mutex_);
    if (dropped) queue_.clear();
    ended_ = true;
  }
  wake();
}

bool Subscription::ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

// Called without the subscription's lock: waking takes the server's locks, and the server
// takes frames while holding them.
void Subscription::wake() const {
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    wake = wake_;
  }
  if (wake) wake();
}

cv::result<std::shared_ptr<Subscription>> EventHub::subscribe(const std::string& topic, std::int64_t member) {
  std::shared_ptr<Subscription> subscription;
  // Ended after the lock is released: ending wakes the stream, which takes its own locks.
  std::vector<std::shared_ptr<Subscription>> displaced;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return cv::fail("the service is stopping");
    if (count_ >= limits_.subscriptions) return cv::fail("too many open event streams");
    if (open_count(topics_, topic) >= limits_.per_topic) return cv::fail("too many open event streams on " + topic);
    displaced = oldest_over(members_, member, limits_.per_member - 1);
    subscription = std::make_shared<Subscription>(*this, topic, member);
    topics_[topic].push_back({subscription.get(), subscription});
    members_[member].push_back({subscription.get(), subscription});
    ++count_;
  }
  for (const auto& oldest : displaced) oldest->end(true);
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
  erase_entry(topics_, subscription->topic(), subscription);
  erase_entry(members_, subscription->member(), subscription);
  --count_;
}

}  // namespace cv::service
