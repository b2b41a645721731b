// The daily group: syndicate bounties (with the vocabulary subscriptions choose from), the
// daily sortie and the weekly archon hunt.
#include <array>
#include <cctype>

#include "service/core/clock.hpp"
#include "service/world/cycles.hpp"
#include "service/world/modules.hpp"
#include "service/world/node_picks.hpp"
#include "service/world/world_data.hpp"
#include "service/world/world_time.hpp"

namespace cv::service::world {
namespace {

using nlohmann::json;

// One bounty board: id seeds its draw and names it in answers, data_key finds its display name,
// and steel adds a sixth job of the 钢铁之路 sort.
struct Syndicate {
  const char* id;
  const char* data_key;  // its key in the game data's syndicate table
  const char* subtitle;
  const char* region;
  bool steel;
};

constexpr std::array<Syndicate, 6> syndicates = {{
    {"ostron", "CetusSyndicate", "希图斯赏金", "夜灵平原", true},
    {"solaris", "SolarisSyndicate", "福尔图娜赏金", "奥布山谷", true},
    {"entrati", "EntratiSyndicate", "殁世幽都赏金", "魔胎之境", true},
    {"zariman", "ZarimanSyndicate", "羽化之穹赏金", "扎里曼号", true},
    {"cavia", "EntratiLabSyndicate", "圣殿赏金", "殁世幽都·圣殿", false},
    {"hex", "HexSyndicate", "1999 赏金", "霍瓦尼亚", false},
}};

// Both the drawn jobs and the filter vocabulary come from this list, so the two stay in step. Each
// entry has to match an en value in missionTypes exactly, capitals included.
const std::vector<std::string> bounty_types = {"Extermination", "Capture",        "Rescue",       "Sabotage",
                                               "Defense",       "Survival",       "Spy",          "Excavation",
                                               "Assassination", "Mobile Defense", "Interception", "Hijack"};

struct Tier {
  const char* levels;
  int standing;
};
constexpr std::array<Tier, 5> bounty_tiers = {
    {{"5-15", 660}, {"10-30", 1100}, {"20-40", 1600}, {"30-50", 2300}, {"40-60", 3000}}};

std::string syndicate_name(const Syndicate& syndicate) {
  for (const auto& entry : world_data()["syndicates"]) {
    if (entry["key"] == syndicate.data_key) return entry["zh"];
  }
  return syndicate.id;
}

// An unmatched name yields the table's first entry, so missionTypes must not be empty.
const json& mission_type(const std::string& en) {
  for (const auto& type : world_data()["missionTypes"]) {
    if (type["en"] == en) return type;
  }
  return world_data()["missionTypes"][0];
}

std::string lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Builds one job from draws taken in a fixed order: type, modifier, node, then the arcanes and
// their chances. The draw is seeded per board and period, so moving or adding a pick changes the
// jobs, even those of a period already running.
json job_of(Draw& draw, int idx, const Tier& tier, bool steel) {
  static const auto nodes = nodes_of({});
  const json& type = mission_type(draw.pick(bounty_types));
  const json& modifier = draw.pick(world_data()["sortie"]["modifiers"]);
  const json& node = *draw.pick(nodes);
  json rewards = json::array();
  // Distinct indices keep an arcane from appearing twice in one job; a drawn chance of 125 is
  // shown as 12.5.
  for (auto i : draw.distinct(world_data()["arcanes"].size(), 3)) {
    const json& arcane = world_data()["arcanes"][i];
    rewards.push_back({{"名称", arcane["zh"]},
                       {"原名", arcane["en"]},
                       {"数量", 1},
                       {"概率", static_cast<double>(draw.between(50, 400)) / 10},
                       {"类型", "赋能"}});
  }
  // A steel job ignores its tier's values: given the last tier it shows 100-100, 0 in 声望 and 5000
  // in 钢铁声望, instead of 40-60 and 3000.
  return {{"idx", idx},
          {"标题", type["zh"].get<std::string>() + "行动"},
          {"名称EN", type["en"].get<std::string>() + " Bounty"},
          {"missionKey", lower(type["en"])},
          {"盟友", ""},
          {"等级", steel ? "100-100" : tier.levels},
          {"声望", steel ? 0 : tier.standing},
          {"声望单位", "声望"},
          {"钢铁之路", steel},
          {"钢铁等级", steel ? "100-100" : ""},
          {"钢铁声望", steel ? 5000 : 0},
          {"条件描述", modifier["desc"]},
          {"条件名", modifier["zh"]},
          {"conditionKey", modifier["key"]},
          {"节点名", node["name"]},
          {"rewards", std::move(rewards)}};
}

// Every board turns over with the Cetus day, each 150 minutes.
json syndicate_board(const Syndicate& syndicate, std::int64_t now) {
  // The first cycle is taken by position, so world_cycles() has to keep Cetus at index 0.
  const CycleDef& cetus = world_cycles()[0];
  std::int64_t length = 150 * minute_ms;
  // Period p runs from anchor + p * length to anchor + (p + 1) * length. At 200 minutes past the
  // anchor p is 1, the board ends at 300 minutes and 100 minutes are left.
  std::int64_t period = period_index(now, cetus.anchor_ms, length);
  std::int64_t end = cetus.anchor_ms + (period + 1) * length;
  Draw draw(std::string("bounty:") + syndicate.id, period);
  json jobs = json::array();
  int idx = 0;
  for (const auto& tier : bounty_tiers) jobs.push_back(job_of(draw, idx++, tier, false));
  // Drawn after the five ordinary tiers, so turning steel on or off leaves jobs 0 to 4 as they
  // were.
  if (syndicate.steel) jobs.push_back(job_of(draw, idx++, bounty_tiers.back(), true));
  std::int64_t left = seconds_until(end, now);
  // Adding the modulus before the second remainder keeps the index non-negative for periods before
  // the anchor. Period 7 gives B and D; period -1 gives C and D.
  static const char* const letters[] = {"A", "B", "C", "D"};
  return {{"id", syndicate.id},
          {"名称", syndicate_name(syndicate)},
          {"副名", syndicate.subtitle},
          {"区域", syndicate.region},
          {"到期", iso_utc_millis(end)},
          {"activation", iso_utc_millis(end - length)},
          {"etaText", eta_text(left)},
          {"剩余秒", left},
          {"rot", letters[((period % 3) + 3) % 3]},
          {"vaultRot", letters[((period % 4) + 4) % 4]},
          {"tents", json::array()},
          {"jobs", std::move(jobs)}};
}

// Bosses may carry Infestation where the lookup needs Infested, so the name is mapped first; a
// faction not in the table keeps its English name.
std::string faction_zh(const std::string& en) {
  std::string name = en == "Infestation" ? "Infested" : en;
  for (const auto& faction : world_data()["factions"]) {
    if (faction["en"] == name) return faction["zh"];
  }
  return name;
}

// Picks three missions on nodes of one faction, or on the whole chart when that faction has none.
// A picked node stays in the list, so it can come up twice.
json sortie_missions(Draw& draw, const std::string& faction_en, bool with_modifiers) {
  auto nodes = nodes_of({});
  std::erase_if(nodes, [&](const json* node) { return (*node)["factionEn"] != faction_en; });
  if (nodes.empty()) nodes = nodes_of({});
  json missions = json::array();
  for (int i = 0; i < 3; ++i) {
    const json& node = *draw.pick(nodes);
    missions.push_back({{"任务类型", node["type"]},
                        {"节点名", node_label(node)},
                        {"词条", with_modifiers ? draw.pick(world_data()["sortie"]["modifiers"])["zh"] : json("")},
                        {"派系", node["faction"]}});
  }
  return missions;
}

bool is_archon(const json& boss) {
  std::string key = boss["key"];
  return key == "SORTIE_BOSS_BOREAL" || key == "SORTIE_BOSS_AMAR" || key == "SORTIE_BOSS_NIRA";
}

json hunt(const json& boss, const std::string& faction, json missions, std::int64_t end, std::int64_t now) {
  std::int64_t left = seconds_until(end, now);
  return {{"boss", boss["zh"]},
          {"bossKey", boss["key"]},
          {"派系", faction},
          {"剩余秒", left},
          {"etaText", eta_text(left)},
          {"expiry", iso_utc_millis(end)},
          {"missions", std::move(missions)}};
}

}  // namespace

json bounties_data(std::int64_t now) {
  json boards = json::array();
  for (const auto& syndicate : syndicates) boards.push_back(syndicate_board(syndicate, now));
  return {{"syndicates", std::move(boards)}};
}

// The sortie resets daily at 16:00 UTC, the archon hunt on Mondays at 00:00 UTC with the three
// archons in turn.
json sortie_data(std::int64_t now) {
  const json& bosses = world_data()["sortie"]["bosses"];
  std::vector<const json*> sortie_bosses, archons;
  // Archons are kept out of the daily pick and stay in table order, which the weekly rotation
  // counts on.
  for (const auto& boss : bosses) (is_archon(boss) ? archons : sortie_bosses).push_back(&boss);
  // Days turn at 16:00 UTC: at 15:00 on day N since the epoch the period is still N - 1, and its
  // end, 16 hours + N days, is an hour away.
  std::int64_t day = period_index(now, 16 * hour_ms, day_ms);
  Draw daily("sortie", day);
  const json& boss = *daily.pick(sortie_bosses);
  std::string faction_en = boss["faction"] == "Infestation" ? "Infested" : boss["faction"].get<std::string>();
  json sortie = hunt(boss, faction_zh(boss["faction"]), sortie_missions(daily, faction_en, true),
                     16 * hour_ms + (day + 1) * day_ms, now);
  std::int64_t week = period_index(now, monday_anchor_ms, week_ms);
  Draw weekly("archon", week);
  // Taken by turn rather than drawn: week 10 gives index 1. The data must hold at least three
  // archons, or the index runs past the list.
  const json& archon = *archons[static_cast<std::size_t>(((week % 3) + 3) % 3)];
  json elimination = hunt(archon, faction_zh(archon["faction"]), sortie_missions(weekly, "Grineer", false),
                          monday_anchor_ms + (week + 1) * week_ms, now);
  return {{"突击", std::move(sortie)}, {"执刑官", std::move(elimination)}};
}

// Lists what job_of can draw, so a subscription can name things that do turn up. The choices are
// the same for each syndicate, and allies is empty because jobs have a blank 盟友.
json bounty_filters() {
  json list = json::array();
  json missions = json::array(), challenges = json::array(), rewards = json::array();
  for (const auto& en : bounty_types) missions.push_back({{"key", lower(en)}, {"label", mission_type(en)["zh"]}});
  for (const auto& modifier : world_data()["sortie"]["modifiers"]) {
    challenges.push_back({{"key", modifier["key"]}, {"label", modifier["zh"]}, {"desc", modifier["desc"]}});
  }
  // Keyed by the Chinese name because that is what job rewards carry in 名称.
  for (const auto& arcane : world_data()["arcanes"]) rewards.push_back({{"key", arcane["zh"]}, {"label", "赋能"}});
  for (const auto& syndicate : syndicates) {
    list.push_back({{"id", syndicate.id},
                    {"名称", syndicate_name(syndicate)},
                    {"副名", syndicate.subtitle},
                    {"区域", syndicate.region},
                    {"missions", missions},
                    {"challenges", challenges},
                    {"allies", json::array()},
                    {"steel", syndicate.steel},
                    {"rewards", rewards}});
  }
  return {{"syndicates", std::move(list)}};
}

}  // namespace cv::service::world
