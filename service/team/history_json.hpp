#pragma once
// The record of settled rounds as pages read it (`RoomHistory`, `DropSelection`, `RunRecord`)
// and the pick as pages send it. Ids go out as text, times as ISO 8601 in UTC with milliseconds.
#include <nlohmann/json.hpp>

#include "service/team/history_rules.hpp"
#include "src/common/result.hpp"

namespace cv::service::team {

// The user's selections: a list of {roundNumber, itemName, slot, stocked}.
nlohmann::json selections_json(const RoomRecord& record);
// {rounds, totals, selections}.
nlohmann::json history_json(const RoomRecord& record);
// {stats, topRelics, rooms}.
nlohmann::json to_json(const RunRecord& run);

// {roundNumber, itemName} with `slot` (the room page) or `selected` (the record page).
cv::result<Toggle> toggle_from_json(const nlohmann::json& body);

}  // namespace cv::service::team
