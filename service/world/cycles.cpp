#include "service/world/cycles.hpp"

#include <numeric>

#include "service/core/clock.hpp"
#include "service/world/world_time.hpp"

namespace cv::service::world {
namespace {

using nlohmann::json;

std::int64_t length_of(const CycleDef& cycle) {
  return std::accumulate(cycle.phases.begin(), cycle.phases.end(), std::int64_t{0},
                         [](std::int64_t sum, const Phase& phase) { return sum + phase.ms; });
}

}  // namespace

// Lengths as the game runs them; anchors as published by the community's world-state tools:
// a Cetus day start (the Cambion Drift's Fass follows the same clock), the Orb Vallis' warm
// reference, the Zariman's first Corpus rotation, the Duviri spiral's 52-second offset. The
// Höllvania day has no published anchor: its clock starts with the 1999 update's day.
const std::vector<CycleDef>& world_cycles() {
  static const std::vector<CycleDef> cycles = {
      {"cetus", "夜灵平原", 1766346175000, {{"day", "白天", 100 * minute_ms}, {"night", "夜晚", 50 * minute_ms}}},
      {"vallis", "奥布山谷", 1541837628000, {{"warm", "温暖", 400'000}, {"cold", "寒冷", 1'200'000}}},
      {"cambion", "魔胎之境", 1766346175000, {{"fass", "Fass", 100 * minute_ms}, {"vome", "Vome", 50 * minute_ms}}},
      {"zariman",
       "扎里曼号",
       1655182800000,
       {{"corpus", "Corpus", 150 * minute_ms}, {"grineer", "Grineer", 150 * minute_ms}}},
      {"duviri",
       "双衍王境",
       52'000,
       {{"sorrow", "悲伤", 2 * hour_ms},
        {"fear", "恐惧", 2 * hour_ms},
        {"joy", "喜悦", 2 * hour_ms},
        {"anger", "愤怒", 2 * hour_ms},
        {"envy", "嫉妒", 2 * hour_ms}}},
      {"hollvania", "霍瓦尼亚", 1734048000000, {{"day", "白昼", 32 * minute_ms}, {"night", "黑夜", 16 * minute_ms}}},
  };
  return cycles;
}

CyclePoint cycle_at(const CycleDef& cycle, std::int64_t t) {
  std::int64_t start = period_start(t, cycle.anchor_ms, length_of(cycle));
  for (std::size_t i = 0; i < cycle.phases.size(); ++i) {
    std::int64_t end = start + cycle.phases[i].ms;
    if (t < end) return {i, start, end};
    start = end;
  }
  return {0, start, start + cycle.phases[0].ms};  // unreachable: t lies within one length
}

json cycles_data(std::int64_t now) {
  json cycles = json::array();
  for (const auto& cycle : world_cycles()) {
    CyclePoint point = cycle_at(cycle, now);
    json phases = json::array();
    for (const auto& phase : cycle.phases)
      phases.push_back({{"key", phase.key}, {"name", phase.name}, {"ms", phase.ms}});
    const Phase& current = cycle.phases[point.phase];
    cycles.push_back({{"id", cycle.id},
                      {"名称", cycle.name},
                      {"状态", current.name},
                      {"stateKey", current.key},
                      {"phases", std::move(phases)},
                      {"expiry", iso_utc_millis(point.end_ms)},
                      {"剩余秒", seconds_until(point.end_ms, now)},
                      {"computed", true}});
  }
  return {{"cycles", std::move(cycles)}};
}

}  // namespace cv::service::world
