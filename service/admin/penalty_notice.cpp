/*
 * Words the notice for a penalised user, stores it and publishes it on the user's own topic.
 */
#include "service/admin/penalty_notice.hpp"

#include "service/core/user_topic.hpp"
#include "service/moderation/restriction.hpp"
#include "service/social/social_json.hpp"
#include "service/team/notification_store.hpp"

namespace cv::service::admin {
std::string penalty_notice_text(const PenaltyTerms& terms) {
  std::string label = moderation::penalty_label(terms.action);
  // A warning has no duration, so it shows only its label and reason.
  if (terms.action == "warn") return label + "：" + terms.reason;
  // No number of days means a permanent penalty.
  return label + "（" + (terms.days ? std::to_string(*terms.days) + " 天" : "永久") + "）：" + terms.reason;
}

void tell_penalised(Services& services, std::int64_t user_id, const PenaltyTerms& terms) {
  team::NotificationStore store(services.db);
  team::NewNotification item{"penalty", "你收到一张罚单", penalty_notice_text(terms), "/account"};
  auto stored = store.add(user_id, item, services.clock.now_ms());
  // The pushed frame is built from the stored notification, so nothing is published if storing
  // failed.
  if (!stored) return;
  services.hub.publish(user_topic(user_id), {"notification", social::notification_frame(*stored, false).dump()});
}

}  // namespace cv::service::admin
