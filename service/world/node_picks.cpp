/*
 * Selects and labels entries of world_data() for the modules that generate content. The selections
 * hand out pointers and references into that data instead of copies, so they hold only while it
 * stays loaded and unchanged. Picks go through the caller's Draw, so the order of calls on one
 * Draw matters to the results.
 */
#include "service/world/node_picks.hpp"

#include <algorithm>
#include <cctype>

#include "service/world/world_data.hpp"

namespace cv::service::world {

std::vector<const nlohmann::json*> nodes_of(const std::vector<std::string>& types) {
  std::vector<const nlohmann::json*> out;
  for (const auto& node : world_data()["nodes"]) {
    std::string type = node["typeEn"];
    if (types.empty() || std::find(types.begin(), types.end(), type) != types.end()) out.push_back(&node);
  }
  return out;
}

std::string node_label(const nlohmann::json& node) {
  return node["name"].get<std::string>() + " (" + node["system"].get<std::string>() + ")";
}

std::string mission_key(const nlohmann::json& node) {
  std::string key = node["typeEn"];
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

const nlohmann::json& common_mission_type(Draw& draw) {
  // Built on the first call and kept; a name in common without a matching en in missionTypes
  // simply adds nothing.
  static const std::vector<const nlohmann::json*> types = [] {
    const std::vector<std::string> common = {"Extermination", "Capture",   "Survival", "Defense",      "Interception",
                                             "Spy",           "Rescue",    "Sabotage", "Excavation",   "Mobile Defense",
                                             "Disruption",    "Defection", "Hijack",   "Assassination"};
    std::vector<const nlohmann::json*> out;
    for (const auto& type : world_data()["missionTypes"]) {
      if (std::find(common.begin(), common.end(), type["en"]) != common.end()) out.push_back(&type);
    }
    return out;
  }();
  return *draw.pick(types);
}

const nlohmann::json& pick_from(Draw& draw, const char* list) {
  return draw.pick(world_data()[list]);
}

}  // namespace cv::service::world
