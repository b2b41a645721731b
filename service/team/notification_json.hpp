#pragma once
// Notifications as the page frame's bell reads and edits them.
#include <nlohmann/json.hpp>

#include "service/team/notification_store.hpp"
#include "src/common/result.hpp"

namespace cv::service::team {

// `NotificationItem`: `data` always an object, `is_read` a boolean.
nlohmann::json to_json(const Notification& item);
// {unread, items}
nlohmann::json to_json(const NotificationList& list);

// {id} or {all: true}.
cv::result<NotificationTarget> target_from_json(const nlohmann::json& body);

}  // namespace cv::service::team
