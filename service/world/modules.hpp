#pragma once
// The `data` of each world module at a moment, as the hub's pages read it. Cycles and the
// weekly resets follow the game's real schedule; what fills each period (fissures, invasions,
// bounties, sorties, arbitrations, the weekly missions, nightwave and the trader's stock) is
// drawn from the real game data by a seeded rotation of that period.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace cv::service::world {

nlohmann::json fissures_data(std::int64_t now);
nlohmann::json arbitration_data(std::int64_t now);
nlohmann::json invasions_data(std::int64_t now);
nlohmann::json bounties_data(std::int64_t now);
nlohmann::json sortie_data(std::int64_t now);
nlohmann::json weekly_data(std::int64_t now);
nlohmann::json circuit_data(std::int64_t now);
nlohmann::json calendar_data(std::int64_t now);
nlohmann::json steel_data(std::int64_t now);
nlohmann::json nightwave_data(std::int64_t now);
nlohmann::json baro_data(std::int64_t now);
// The counts and flags that light the hub's navigation.
nlohmann::json status_data(std::int64_t now);

// The bounty vocabulary subscriptions choose from: {syndicates: [...]}.
nlohmann::json bounty_filters();

// A module by its key ("cycles", "fissures", ... "status"); null for an unknown key.
using ModuleData = nlohmann::json (*)(std::int64_t now);
ModuleData module_data(std::string_view key);

}  // namespace cv::service::world
