/*
 * Provides the steps that social routes share: parsing ids, spending a rate limit, resolving a
 * friendship from the path and sending events to a user. An empty Verdict lets the caller go on. A
 * database failure travels separately, as a failed result.
 */
#include "service/social/social.hpp"

#include <charconv>

#include "service/social/errors.hpp"
#include "service/social/friendship_id.hpp"
#include "service/social/social_json.hpp"

namespace cv::service::social {

std::optional<std::int64_t> parse_id(std::string_view text) {
  std::int64_t id = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // from_chars stops at the first character that is no digit, so "12a" yields 12 and falls to the
  // end check; empty or overflowing text sets error.
  if (error != std::errc() || end != text.data() + text.size() || id <= 0) return std::nullopt;
  return id;
}

Verdict take_turn(Social& social, RateLimit& limit, const std::string& key) {
  if (auto wait = limit.take(key, social.services.clock.now_seconds())) return retry_after(wait);
  return std::nullopt;
}

Refusal friend_not_found() {
  return {404, std::string(errors::friend_not_found), "好友不存在"};
}

Refusal bad_friendship_id() {
  return {400, std::string(errors::friend_id_invalid), "好友关系 ID 无效"};
}

// A refusal comes back inside a successful result, beside an empty friendship, so callers check
// refusal before they use the record.
cv::result<FriendLookup> friendship_of(Social& social, const Call& call) {
  std::string id = call.param(1);
  if (!valid_friendship_id(id)) return FriendLookup{{}, bad_friendship_id()};
  auto found = social.friends.find(id);
  if (!found) return cv::fail(found.error());
  // Someone else's friendship, or a request not yet accepted, is as unknown as a missing one.
  if (!*found || !(*found)->has(call.user().user_id) || !(*found)->accepted()) {
    return FriendLookup{{}, friend_not_found()};
  }
  return FriendLookup{std::move(**found), std::nullopt};
}

void tell(Social& social, std::int64_t user, const std::string& event, const nlohmann::json& data) {
  social.services.hub.publish(user_topic(user), {event, data.dump()});
}

// Stores first, because the frame is built from the stored item; if storing fails, nothing is
// published.
cv::status notify(Social& social, std::int64_t user, const team::NewNotification& item, bool test) {
  auto stored = social.notifications.add(user, item, social.services.clock.now_ms());
  if (!stored) return cv::fail(stored.error());
  tell(social, user, "notification", notification_frame(*stored, test));
  return cv::ok();
}

}  // namespace cv::service::social
