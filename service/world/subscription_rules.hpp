#pragma once
// What a subscription may say: a known kind, a target of that kind's form and length, and a
// lead time or daily time only for the kinds that have one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/core/reply.hpp"
#include "service/world/subscription.hpp"

namespace cv::service::world {

constexpr std::size_t max_target_length = 80;  // characters
constexpr std::int64_t max_lead_min = 720;
constexpr std::size_t max_subscriptions = 200;  // per user

bool is_subscription_kind(std::string_view kind);
// Kinds whose events can be foreseen, which take a lead time or a daily time.
bool takes_lead(std::string_view kind);
// The lead when the subscription names none.
std::int64_t default_lead(std::string_view kind);

Verdict check_kind(std::string_view kind);
Verdict check_target(std::string_view kind, std::string_view target);
Verdict check_timing(std::string_view kind, std::optional<std::int64_t> lead_min,
                     std::optional<std::int64_t> notify_at_min);

// A bounty target read into its parts: syndicate, then mission, challenge, ally, reward
// words and the steel path, each empty when not asked for.
struct BountyTarget {
  std::string syndicate;
  std::string mission;
  std::string challenge;
  std::string ally;
  std::string rewards;  // words joined by "|"
  bool steel = false;
};
std::optional<BountyTarget> parse_bounty_target(std::string_view target);

}  // namespace cv::service::world
