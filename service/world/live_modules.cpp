// The live group: void fissures and storms, the hourly arbitration and the invasions.
#include <algorithm>
#include <cmath>

#include "service/core/clock.hpp"
#include "service/world/modules.hpp"
#include "service/world/node_picks.hpp"
#include "service/world/world_data.hpp"
#include "service/world/world_time.hpp"

namespace cv::service::world {
namespace {

using nlohmann::json;

// The order matches the columns of per_tier, whose column number is cast to this type.
enum class FissureKind { normal, steel, storm };

struct FissureSlot {
  std::size_t tier;
  FissureKind kind;
};

// How many fissures each tier keeps open at once (古纪 to 后纪, then 安魂 and 全能).
std::vector<FissureSlot> fissure_slots() {
  // A slot's place in this list is its number in fissure_of, which sets its length, offset, seed
  // and id. Inserting one in the middle therefore changes the fissures of the slots after it.
  std::vector<FissureSlot> slots;
  // One row per tier, with the columns normal, steel and storm; the last two tiers have no storms.
  // Together they make 29 slots.
  const int per_tier[6][3] = {{3, 2, 1}, {3, 2, 1}, {3, 2, 1}, {3, 2, 1}, {2, 1, 0}, {1, 1, 0}};
  for (std::size_t tier = 0; tier < 6; ++tier) {
    for (int kind = 0; kind < 3; ++kind) {
      for (int n = 0; n < per_tier[tier][kind]; ++n) slots.push_back({tier, static_cast<FissureKind>(kind)});
    }
  }
  return slots;
}

const std::vector<std::string> fissure_types = {
    "Extermination", "Capture",  "Survival",       "Defense",   "Interception", "Disruption",   "Excavation", "Rescue",
    "Spy",           "Sabotage", "Mobile Defense", "Defection", "Hijack",       "Void Cascade", "Alchemy"};

// A slot's fissures follow one another, each lasting the slot's length (60 to 120 minutes),
// the slots staggered so that fissures end and begin through the hour.
json fissure_of(std::size_t slot, const FissureSlot& where, std::int64_t now) {
  // Built on the first call and then kept. It holds pointers to the nodes, so the data behind them
  // must stay in place.
  static const auto nodes = nodes_of(fissure_types);
  // Slot 0 lasts 60 minutes, slot 3 lasts 60 + 51 = 111, and slot 4 wraps round to 60 + 68 % 61 =
  // 67.
  std::int64_t length = (60 + static_cast<std::int64_t>(slot * 17 % 61)) * minute_ms;
  std::int64_t offset = static_cast<std::int64_t>(slot) * 7 * minute_ms + 3 * minute_ms;
  std::int64_t period = period_index(now, offset, length);
  // The expiry is also the activation of the slot's next period, so a slot is never empty between
  // two fissures.
  std::int64_t activation = offset + period * length, expiry = activation + length;
  // The seed joins slot and period, so the node holds until the fissure ends and neighbouring
  // slots draw from separate sequences.
  Draw draw("fissure:" + std::to_string(slot), period);
  const json& node = *draw.pick(nodes);
  const std::string tier = world_data()["fissureTiers"][where.tier]["zh"];
  return {{"id", "fissure-" + std::to_string(slot) + "-" + std::to_string(period)},
          {"名称", node_label(node)},
          {"任务类型", node["type"]},
          {"missionKey", mission_key(node)},
          {"派系", node["faction"]},
          {"era", tier},
          {"纪元", tier},
          {"风暴", where.kind == FissureKind::storm},
          {"钢铁", where.kind == FissureKind::steel},
          {"剩余秒", seconds_until(expiry, now)},
          {"expiry", iso_utc_millis(expiry)},
          {"activation", iso_utc_millis(activation)}};
}

struct Rating {
  const char* grade;
  int weight;
};
// The weights add up to 100, so each reads as a percentage; the empty grade stands for an hour
// without a rating.
constexpr Rating ratings[] = {{"S", 6},  {"A+", 8}, {"A", 12}, {"A-", 14}, {"B", 18},
                              {"C", 16}, {"D", 10}, {"F", 10}, {"", 6}};

// Walks the table, taking off each weight passed. A roll of 20 leaves 14 after S and 6 after A+,
// which is below 12 and gives A. The roll is below the total, so the loop finds a grade.
const char* draw_rating(Draw& draw) {
  int total = 0;
  for (const auto& rating : ratings) total += rating.weight;
  auto roll = static_cast<int>(draw.below(static_cast<std::size_t>(total)));
  for (const auto& rating : ratings) {
    if (roll < rating.weight) return rating.grade;
    roll -= rating.weight;
  }
  return "";
}

// Depends on the hour alone, so a row keeps its content as it moves up the schedule.
json arbitration_row(std::int64_t hour_start) {
  static const auto nodes = nodes_of({"Defense", "Survival", "Interception", "Excavation", "Disruption", "Defection",
                                      "Mobile Defense", "Extermination"});
  Draw draw("arbitration", hour_start / hour_ms);
  const json& node = *draw.pick(nodes);
  std::string grade = draw_rating(draw);
  // Of the ten values, 0 to 6 give 实测, 7 and 8 give 旧测, and 9 gives 推算. It is drawn even for an
  // hour without a grade, where it goes unused.
  std::int64_t source = draw.between(0, 9);
  std::string measured = grade.empty() ? "" : source < 7 ? "实测" : source < 9 ? "旧测" : "推算";
  std::string tier = grade == "S" ? "T0" : (grade == "A+" || grade == "A") ? "T1" : "";
  return {{"时刻", iso_utc_millis(hour_start)},
          {"节点名", node["name"]},
          {"星系", node["system"]},
          {"任务类型", node["type"]},
          {"派系字", node["factionEn"].get<std::string>().substr(0, 1)},
          {"评级", grade},
          {"评源", measured},
          {"效率", tier},
          {"样本", measured == "实测" ? draw.between(5, 60) : 0}};
}

// One reward in five is a rare one (catalyst, reactor, adapter, forma); the rest are the
// research resources.
const json& reward_of(Draw& draw) {
  // Rarity is drawn first and the reward then picked among those of that kind. If the data has
  // none of that kind, the pick falls back to the whole list.
  const json& rewards = world_data()["invasionRewards"];
  bool rare = draw.below(5) == 0;
  std::vector<const json*> pool;
  for (const auto& reward : rewards) {
    if (reward["rare"] == rare) pool.push_back(&reward);
  }
  return pool.empty() ? draw.pick(rewards) : *draw.pick(pool);
}

// Grineer and Corpus fight over ordinary nodes of the star chart, never in the Kuva Fortress.
std::vector<const json*> invasion_nodes() {
  auto nodes = nodes_of({});
  // A find result of 0 means that the system's name begins with Kuva.
  std::erase_if(nodes, [](const json* node) {
    std::string faction = (*node)["factionEn"];
    return (faction != "Grineer" && faction != "Corpus") || (*node)["system"].get<std::string>().find("Kuva") == 0;
  });
  return nodes;
}

// A rare reward comes as a single piece, the others in threes.
json rewards(const json& reward) {
  bool rare = reward["rare"];
  return json::array({{{"名称", reward["zh"]}, {"数量", rare ? 1 : 3}, {"稀有", rare}}});
}

// Seven battles at a time, each lasting 20 to 38 hours; an Infested outbreak can only be
// fought on the defenders' side, so its attackers pay nothing.
json invasion_of(std::size_t slot, std::int64_t now) {
  static const auto nodes = invasion_nodes();
  // Slot 0 runs 20 hours and slot 6 runs 38. The offsets lie five hours apart, so the battles do
  // not all turn over together.
  std::int64_t length = (20 + static_cast<std::int64_t>(slot) * 3) * hour_ms;
  std::int64_t offset = static_cast<std::int64_t>(slot) * 5 * hour_ms;
  std::int64_t period = period_index(now, offset, length);
  std::int64_t activation = offset + period * length;
  Draw draw("invasion:" + std::to_string(slot), period);
  const json& node = *draw.pick(nodes);
  bool outbreak = draw.below(10) < 3;
  // Drawn in an outbreak too, since it still decides the defender: true means that Corpus defends,
  // even against the Infested.
  bool grineer_attack = draw.below(2) == 0;
  std::string attacker = outbreak ? "Infested" : grineer_attack ? "Grineer" : "Corpus";
  std::string defender = grineer_attack ? "Corpus" : "Grineer";
  // An outbreak skips the attackers' draws, so the values after it come from an earlier place in
  // the sequence. Moving a draw would change the battles.
  json attack_reward = outbreak ? json::array() : rewards(reward_of(draw));
  json defend_reward = rewards(reward_of(draw));
  // Both sides run the node's mission three times.
  json missions = json::array({node["type"], node["type"], node["type"]});
  // Progress is the share of the battle's time that has passed, not a tally of missions. A quarter
  // of the way through, a goal of 30000 shows a count of 7500.
  double progress = std::clamp(static_cast<double>(now - activation) / static_cast<double>(length), 0.0, 1.0);
  std::int64_t goal = outbreak ? draw.between(8, 16) * 1000 : draw.between(20, 40) * 1000;
  // One rare reward on either side is enough. Both lists are read here because the answer below
  // moves them away.
  bool rare =
      std::any_of(defend_reward.begin(), defend_reward.end(), [](const json& r) { return r["稀有"] == true; }) ||
      std::any_of(attack_reward.begin(), attack_reward.end(), [](const json& r) { return r["稀有"] == true; });
  return {{"id", "invasion-" + std::to_string(slot) + "-" + std::to_string(period)},
          {"名称", node_label(node)},
          {"攻击方", attacker},
          {"防守方", defender},
          {"攻击任务", missions},
          {"防守任务", missions},
          {"攻击奖励", std::move(attack_reward)},
          {"防守奖励", std::move(defend_reward)},
          {"进度", std::round(progress * 1000) / 1000},
          {"count", static_cast<std::int64_t>(std::llround(progress * static_cast<double>(goal)))},
          {"goal", goal},
          {"高价值", rare},
          {"activation", iso_utc_millis(activation)}};
}

}  // namespace

// Slots keep their fixed order and storms are mixed in with the rest, so a reader tells them apart
// by 风暴.
json fissures_data(std::int64_t now) {
  json out = json::array();
  auto slots = fissure_slots();
  for (std::size_t slot = 0; slot < slots.size(); ++slot) out.push_back(fissure_of(slot, slots[slot], now));
  return out;
}

// The current hour and the next 47, the hub's schedule of two days.
json arbitration_data(std::int64_t now) {
  // Rounding down to the full hour makes the first row the arbitration now running, which expires
  // when the second row starts.
  std::int64_t hour = period_start(now, 0, hour_ms);
  json list = json::array();
  for (int i = 0; i < 48; ++i) list.push_back(arbitration_row(hour + i * hour_ms));
  return {{"list", std::move(list)},
          {"now", {{"expiry", iso_utc_millis(hour + hour_ms)}}},
          {"arbyAt", iso_utc_millis(hour)}};
}

json invasions_data(std::int64_t now) {
  json out = json::array();
  // The slot number feeds the length, offset and seed in invasion_of, so raising the limit adds
  // battles without changing the first seven.
  for (std::size_t slot = 0; slot < 7; ++slot) out.push_back(invasion_of(slot, now));
  return out;
}

}  // namespace cv::service::world
