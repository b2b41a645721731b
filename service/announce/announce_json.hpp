#pragma once
#include <nlohmann/json.hpp>

#include "service/announce/announce_model.hpp"

namespace cv::service::announce {

nlohmann::json item_json(const Announcement& item);
// {items, history, unreadCount, version}
nlohmann::json list_json(const AnnouncementList& list);

}  // namespace cv::service::announce
