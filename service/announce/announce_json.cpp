/*
 * Shapes announcements as JSON, with ids as text and times passed through the shared time helpers;
 * `list_json` applies `item_json` to live and past items alike.
 */
#include "service/announce/announce_json.hpp"

#include "service/core/clock.hpp"
#include "service/core/time_json.hpp"

namespace cv::service::announce {

using nlohmann::json;

json item_json(const Announcement& item) {
  return {{"id", std::to_string(item.id)},
          {"type", item.type},
          {"title", item.title},
          {"body", item.body},
          {"pinned", item.pinned},
          {"created_at", iso_utc_millis(item.created_at)},
          {"ends_at", iso_time_or_null(item.ends_at)}};
}

json list_json(const AnnouncementList& list) {
  json items = json::array();
  for (const auto& item : list.live) items.push_back(item_json(item));
  json history = json::array();
  for (const auto& item : list.history) history.push_back(item_json(item));
  // The version is worked out from the live items alone, so an edit to a past one leaves it
  // unchanged.
  return {{"items", items}, {"history", history}, {"unreadCount", list.unread}, {"version", list_version(list.live)}};
}

}  // namespace cv::service::announce
