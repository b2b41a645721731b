#pragma once
// The world's vocabulary, generated at build time from the pinned game data packages (see
// service/data/world_data.mjs): star-chart nodes, mission types, factions, sortie bosses and
// modifiers, syndicates, fissure tiers, steel path honours, relays and the items the
// rotations draw from, all with their Chinese names.
#include <nlohmann/json.hpp>

namespace cv::service::world {

// Parsed once, on first use; never changes afterwards.
const nlohmann::json& world_data();

}  // namespace cv::service::world
