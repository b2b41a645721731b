/*
 * Maps a module key to the function that computes its data; a key without a row here is unknown to
 * the routes.
 */
#include <array>
#include <utility>

#include "service/world/cycles.hpp"
#include "service/world/modules.hpp"

namespace cv::service::world {

// A linear scan over exact, case-sensitive names. The function is returned without being called,
// which lets on_mark_stale use this as a plain key check.
ModuleData module_data(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, ModuleData>, 13> modules = {{
      {"status", status_data},
      {"cycles", cycles_data},
      {"fissures", fissures_data},
      {"arbitration", arbitration_data},
      {"invasions", invasions_data},
      {"bounties", bounties_data},
      {"sortie", sortie_data},
      {"weekly", weekly_data},
      {"circuit", circuit_data},
      {"calendar", calendar_data},
      {"steel", steel_data},
      {"nightwave", nightwave_data},
      {"baro", baro_data},
  }};
  for (const auto& [name, data] : modules) {
    if (name == key) return data;
  }
  return nullptr;
}

}  // namespace cv::service::world
