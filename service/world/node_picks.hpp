#pragma once
// Star-chart nodes as the generated modules show them.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "service/world/draw.hpp"

namespace cv::service::world {

// The nodes whose English mission type is one of `types` (every node when empty).
std::vector<const nlohmann::json*> nodes_of(const std::vector<std::string>& types);
// "Galatea (海王星)"
std::string node_label(const nlohmann::json& node);
// The mission key subscriptions use: the English type in lower case ("mobile defense").
std::string mission_key(const nlohmann::json& node);
// One of the ordinary mission types (no PvP, dark sectors or event modes), by draw.
const nlohmann::json& common_mission_type(Draw& draw);
// An entry of a list of the generated data, by draw.
const nlohmann::json& pick_from(Draw& draw, const char* list);

}  // namespace cv::service::world
