/*
 * Turns stored notifications into the JSON the client reads, and a request body into the target of
 * an edit.
 */
#include "service/team/notification_json.hpp"

#include "service/core/clock.hpp"
#include "service/core/request.hpp"

namespace cv::service::team {

using nlohmann::json;

json to_json(const Notification& item) {
  // With exceptions turned off, unparsable text gives a discarded value, which is no object and so
  // becomes {} below.
  json data = json::parse(item.data, nullptr, false);
  if (!data.is_object()) data = json::object();
  return {{"id", std::to_string(item.id)},
          {"kind", item.kind},
          {"title", item.title},
          {"body", item.body},
          {"link", item.link},
          {"is_read", item.is_read},
          {"created_at", iso_utc_millis(item.created_at)},
          {"data", std::move(data)}};
}

json to_json(const NotificationList& list) {
  json items = json::array();
  for (const auto& item : list.items) items.push_back(to_json(item));
  return {{"unread", list.unread}, {"items", std::move(items)}};
}

cv::result<NotificationTarget> target_from_json(const json& body) {
  bool has_id = has_field(body, "id");
  // Equal answers mean both fields are present or both are missing; either way the target would be
  // ambiguous.
  if (has_id == has_field(body, "all")) return cv::fail("须给出 id 或 all 其中之一");
  if (has_id) {
    auto id = id_field(body, "id");
    if (!id) return cv::fail(id.error());
    return NotificationTarget{*id};
  }
  auto all = bool_field(body, "all");
  if (!all) return cv::fail(all.error());
  if (!*all) return cv::fail("all 须为 true");
  // A target without an id stands for all of the user's notifications.
  return NotificationTarget{};
}

}  // namespace cv::service::team
