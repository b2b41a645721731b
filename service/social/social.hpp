#pragma once
// What the social routes share for the service's life, and the steps many of them take:
// reading a friendship from the path, telling a user's pages of something.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/core/call.hpp"
#include "service/core/rate_limit.hpp"
#include "service/core/reply.hpp"
#include "service/core/services.hpp"
#include "service/core/user_topic.hpp"
#include "service/social/friend_store.hpp"
#include "service/social/group_store.hpp"
#include "service/social/knock_store.hpp"
#include "service/social/message_store.hpp"
#include "service/social/presence.hpp"
#include "service/social/profile_store.hpp"
#include "service/social/report_store.hpp"
#include "service/team/notification_store.hpp"
#include "service/team/room_store.hpp"

namespace cv::service::social {

struct Social {
  explicit Social(Services& s)
      : services(s),
        friends(s.db),
        messages(s.db),
        groups(s.db),
        profiles(s.db),
        knocks(s.db),
        reports(s.db),
        rooms(s.db),
        notifications(s.db) {}

  Services& services;
  FriendStore friends;
  MessageStore messages;
  GroupStore groups;
  ProfileStore profiles;
  KnockStore knocks;
  ReportStore reports;
  team::RoomStore rooms;
  team::NotificationStore notifications;
  Presence presence;
  // Per user, against floods of requests, messages, invitations, knocks and reports.
  RateLimit requests_sent{20, 3600};
  RateLimit messages_sent{30, 60};
  RateLimit invites_sent{20, 60};
  RateLimit knocks_sent{10, 60};
  RateLimit reports_filed{10, 3600};
  // Per sender and conversation: a typing ping at most every second, the rest dropped.
  RateLimit typing_pings{1, 1};
};

// An id as the service writes it (decimal digits, above 0); nothing for any other text.
std::optional<std::int64_t> parse_id(std::string_view text);

// Counts one event of the caller against a limit; the refusal when the limit is reached.
Verdict take_turn(Social& social, RateLimit& limit, const std::string& key);

// The accepted friendship of the path's group 1 that the caller is part of, or why not.
struct FriendLookup {
  Friendship friendship;
  Verdict refusal;
};
cv::result<FriendLookup> friendship_of(Social& social, const Call& call);
Refusal friend_not_found();
Refusal bad_friendship_id();

// Publishes a frame on the user's topic (see user_topic.hpp), to every page the user holds.
void tell(Social& social, std::int64_t user, const std::string& event, const nlohmann::json& data);

// Stores a notification for the user and sends it to the user's pages as it is stored.
cv::status notify(Social& social, std::int64_t user, const team::NewNotification& item, bool test = false);

}  // namespace cv::service::social
