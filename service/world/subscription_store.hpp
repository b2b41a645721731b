#pragma once
// Subscriptions by user, and the log of the events already told, so each is told once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "service/world/subscription.hpp"

namespace cv::service::world {

// A write of one subscription: lead and daily time change only when given (null clears).
struct SubscriptionWrite {
  Subscription sub;
  bool lead_given = false;
  bool notify_at_given = false;
};

struct UserSubscription {
  std::int64_t user_id;
  Subscription sub;
};

class SubscriptionStore {
 public:
  explicit SubscriptionStore(Database& db) : db_(db) {}

  cv::result<std::vector<Subscription>> list(std::int64_t user_id);
  // The daily time the user set last, or nothing.
  cv::result<std::optional<std::int64_t>> default_at(std::int64_t user_id);
  // False when it would be a new one beyond `limit`.
  cv::result<bool> put(std::int64_t user_id, const SubscriptionWrite& write, std::size_t limit, std::int64_t now);
  cv::status remove(std::int64_t user_id, const std::string& kind, const std::string& target);
  cv::result<std::vector<UserSubscription>> enabled();

  // True the first time an event of a subscription is recorded.
  cv::result<bool> first_telling(std::int64_t user_id, const Subscription& sub, const std::string& event,
                                 std::int64_t now);
  // Forgets tellings older than `before`: their events are long past.
  cv::status forget_tellings(std::int64_t before);

 private:
  Database& db_;
};

}  // namespace cv::service::world
