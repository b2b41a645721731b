#pragma once
// The social records as pages read them: the friends snapshot, direct messages, groups and the
// frames of the per-user stream. Ids go out as text, times as ISO 8601 in UTC with
// milliseconds; a field the pages take as possibly absent is left out rather than null.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "service/social/social_model.hpp"
#include "service/team/notification_store.hpp"

namespace cv::service::social {

// Presence as friends see it: in game and away only while online.
nlohmann::json presence_json(const Person& person, bool online);
nlohmann::json friend_json(const FriendRow& row, bool online, std::int64_t now);
// An incoming request shows who asks and whether they are around; an outgoing one only whom
// it went to, since that user has not agreed to be seen.
nlohmann::json request_json(const RequestRow& row, bool online);
nlohmann::json own_profile_json(const Profile& profile);
nlohmann::json group_json(const Group& group);
nlohmann::json message_json(const DirectMessage& message);
// A user named in a frame: {userId, name}.
nlohmann::json user_ref_json(const Person& person);
nlohmann::json notification_frame(const team::Notification& item, bool test);

}  // namespace cv::service::social
