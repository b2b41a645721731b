#pragma once
// The open worlds' cycles, computed from their real phase lengths and published anchors (the
// start of the first phase at some moment), so every reading matches the game's own clock.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace cv::service::world {

struct Phase {
  std::string key;
  std::string name;
  std::int64_t ms;
};

struct CycleDef {
  std::string id;
  std::string name;
  std::int64_t anchor_ms;  // a moment at which phases[0] began
  std::vector<Phase> phases;
};

// The phase that holds a moment, with its bounds.
struct CyclePoint {
  std::size_t phase;
  std::int64_t start_ms;
  std::int64_t end_ms;
};

const std::vector<CycleDef>& world_cycles();
CyclePoint cycle_at(const CycleDef& cycle, std::int64_t t);

// {cycles: [{id, 名称, 状态, stateKey, phases, expiry, 剩余秒, computed}]}
nlohmann::json cycles_data(std::int64_t now);

}  // namespace cv::service::world
