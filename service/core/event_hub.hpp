#pragma once
// Fan-out of event-stream frames to the clients listening on a topic. Publishers never wait
// for a client: each subscription has a bounded queue, and a client that lets it fill up is
// dropped (its stream ends and the page reconnects to a fresh state). Publish after the
// commit, never inside a transaction, so a frame never tells of a change that rolled back.
// A subscription holds no thread: whoever serves it takes its frames without waiting and is
// woken when there is more to take.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "src/common/result.hpp"

namespace cv::service {

struct Frame {
  std::string event;
  std::string data;
  // Frames that each carry a whole state are numbered; a stream skips one older than what it
  // already sent, since two publishers may hand in their states in either order. 0: unnumbered.
  std::uint64_t order = 0;
};

class EventHub;

class Subscription {
 public:
  enum class Next { frame, idle, ended };

  Subscription(EventHub& hub, std::string topic, std::int64_t member)
      : hub_(hub), topic_(std::move(topic)), member_(member) {}
  ~Subscription();
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // Without waiting: the next queued frame (moved into `out`), idle when none is queued, or
  // ended once the subscription has ended and every frame queued before its end was taken.
  Next take(Frame& out);

  // Runs after every frame queued and when the subscription ends, on the publisher's thread
  // and outside every lock of the hub. Set once, by whoever serves the subscription.
  void on_wake(std::function<void()> wake);

  // Leaves the hub at once, even while a publisher still holds the subscription for a moment,
  // so that counts taken right after see it gone. The destructor leaves too.
  void leave();

  const std::string& topic() const { return topic_; }
  std::int64_t member() const { return member_; }
  // Whether it has ended; its stream may still be writing the last frames.
  bool ended() const;

 private:
  friend class EventHub;
  // Both answer false once the subscription has ended.
  bool push(const Frame& frame, std::size_t limit);
  // Ends after the queued frames; `dropped` ends at once.
  void end(bool dropped);
  void wake() const;

  EventHub& hub_;
  const std::string topic_;
  const std::int64_t member_;
  mutable std::mutex mutex_;
  std::deque<Frame> queue_;
  bool ended_ = false;
  std::function<void()> wake_;
  std::atomic<bool> left_ = false;
};

// How many subscriptions the hub holds at once: in all, per member (the oldest ends to make
// room for a new one) and per topic (a new one is refused).
struct HubLimits {
  std::size_t subscriptions;
  std::size_t per_member;
  std::size_t per_topic;
};

class EventHub {
 public:
  EventHub(HubLimits limits, std::size_t queue_limit) : limits_(limits), queue_limit_(queue_limit) {}

  // A new subscription; fails when the hub is stopped or holds its maximum in all or on the
  // topic. A member at its own maximum loses its oldest subscription.
  cv::result<std::shared_ptr<Subscription>> subscribe(const std::string& topic, std::int64_t member);

  void publish(const std::string& topic, const Frame& frame);
  // Sends `last` to the member's subscriptions on the topic (or every subscription when the
  // member is absent) and ends them after it.
  void finish(const std::string& topic, std::optional<std::int64_t> member, const Frame& last);
  // Ends every subscription and refuses new ones.
  void stop();

  std::size_t subscribers(const std::string& topic) const;
  std::size_t subscribers(const std::string& topic, std::int64_t member) const;

 private:
  friend class Subscription;
  void remove(Subscription* subscription);
  std::vector<std::shared_ptr<Subscription>> listeners(const std::string& topic) const;

  const HubLimits limits_;
  const std::size_t queue_limit_;
  mutable std::mutex mutex_;
  bool stopped_ = false;
  std::size_t count_ = 0;
  // Weak: a subscription belongs to its stream and leaves the hub when the stream ends; the
  // plain pointer finds it again from its destructor, when the weak one no longer locks.
  struct Entry {
    Subscription* raw;
    std::weak_ptr<Subscription> weak;
  };
  std::map<std::string, std::vector<Entry>> topics_;
  // Each member's subscriptions, oldest first.
  std::map<std::int64_t, std::vector<Entry>> members_;
};

}  // namespace cv::service
