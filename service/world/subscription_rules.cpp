/*
 * Decides which subscriptions are well formed. A request goes through check_kind, then
 * check_target, then check_timing if it sets times; an empty Verdict means accepted, otherwise it
 * holds the 400 refusal to send. The kinds table answers the questions about lead times, while the
 * targets of cycle, fissure and bounty each have their own grammar.
 */
#include "service/world/subscription_rules.hpp"

#include <algorithm>
#include <array>
#include <regex>

#include "service/core/text_controls.hpp"
#include "service/team/room_rules.hpp"
#include "service/world/cycles.hpp"
#include "service/world/errors.hpp"

namespace cv::service::world {
namespace {

// The lead flag tells whether the kind takes timing at all, the daily reminder included;
// default_lead is in minutes and 0 for kinds without it.
struct Kind {
  std::string_view name;
  bool lead;
  std::int64_t default_lead;
};

constexpr std::array<Kind, 9> kinds = {{
    {"baro", true, 30},
    {"arb", false, 0},
    {"sortie", true, 10},
    {"nightwave", false, 0},
    {"dailydeal", true, 10},
    {"invasion", false, 0},
    {"cycle", true, 5},
    {"fissure", false, 0},
    {"bounty", false, 0},
}};

constexpr std::array<std::string_view, 6> fissure_tiers = {"古纪", "前纪", "中纪", "后纪", "安魂", "全能"};
constexpr std::array<std::string_view, 16> fissure_missions = {
    "extermination", "capture",      "survival", "defense",  "interception",   "disruption",
    "excavation",    "rescue",       "spy",      "sabotage", "mobile defense", "defection",
    "void flood",    "void cascade", "alchemy",  "ascension"};

// The pointer refers into the constant table, so it stays valid; null means an unknown kind.
const Kind* kind_of(std::string_view name) {
  auto found = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& kind) { return kind.name == name; });
  return found == kinds.end() ? nullptr : &*found;
}

Refusal bad_target(std::string text) {
  return {400, std::string(errors::sub_target_invalid), std::move(text)};
}

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Accepts a cycle id, a colon and a phase key. Once the id matches, that cycle's phases alone
// decide.
bool known_cycle_phase(std::string_view target) {
  auto colon = target.find(':');
  if (colon == std::string_view::npos) return false;
  for (const auto& cycle : world_cycles()) {
    if (cycle.id != target.substr(0, colon)) continue;
    return std::any_of(cycle.phases.begin(), cycle.phases.end(),
                       [&](const Phase& phase) { return phase.key == target.substr(colon + 1); });
  }
  return false;
}

// Takes a tier alone, or a tier and a mission around a colon. 古纪 and any:survival pass; any by
// itself fails, since it is not in the tier list, and 古纪: fails on its empty mission.
bool known_fissure_target(std::string_view target) {
  auto colon = target.find(':');
  if (colon == std::string_view::npos) return one_of(fissure_tiers, target);
  std::string_view tier = target.substr(0, colon), mission = target.substr(colon + 1);
  return (tier == "any" || one_of(fissure_tiers, tier)) && one_of(fissure_missions, mission);
}

}  // namespace

bool is_subscription_kind(std::string_view kind) {
  return kind_of(kind) != nullptr;
}

bool takes_lead(std::string_view kind) {
  const Kind* found = kind_of(kind);
  return found && found->lead;
}

std::int64_t default_lead(std::string_view kind) {
  const Kind* found = kind_of(kind);
  return found ? found->default_lead : 0;
}

Verdict check_kind(std::string_view kind) {
  if (is_subscription_kind(kind)) return std::nullopt;
  return Refusal{400, std::string(errors::sub_kind_invalid), "未知的订阅类别"};
}

// Reads a syndicate with optional conditions: ostron:m=capture,s=1 gives syndicate ostron, mission
// capture and steel true. Only the form is checked, so an unlisted syndicate or mission passes. A
// repeated key keeps its last value, and a value can't contain a comma.
std::optional<BountyTarget> parse_bounty_target(std::string_view target) {
  static const std::regex syndicate_id("^[a-z0-9_-]+$");
  auto colon = target.find(':');
  // Without a colon the count is npos, so substr takes the whole target.
  std::string syndicate(target.substr(0, colon));
  if (!std::regex_match(syndicate, syndicate_id)) return std::nullopt;
  BountyTarget out;
  out.syndicate = syndicate;
  if (colon == std::string_view::npos) return out;
  std::string_view rest = target.substr(colon + 1);
  while (!rest.empty()) {
    auto comma = rest.find(',');
    std::string_view piece = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    auto equals = piece.find('=');
    // Refuses a piece that lacks its equals sign, key or value; an empty piece between two commas
    // ends here too.
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == piece.size()) return std::nullopt;
    std::string_view key = piece.substr(0, equals), value = piece.substr(equals + 1);
    if (key == "m")
      out.mission = value;
    else if (key == "c")
      out.challenge = value;
    else if (key == "a")
      out.ally = value;
    else if (key == "r")
      out.rewards = value;
    else if (key == "s")
      out.steel = value == "1";
    else
      return std::nullopt;
  }
  return out;
}

// Expects a kind that check_kind has accepted: an unknown one would be treated as a kind without
// targets, which takes only the empty string.
Verdict check_target(std::string_view kind, std::string_view target) {
  if (has_controls(target)) return bad_target("订阅目标含有控制字符");
  if (team::text_length(target) > max_target_length) {
    return Refusal{400, std::string(errors::sub_target_too_long), "订阅目标最长 80 字"};
  }
  if (kind == "cycle") return known_cycle_phase(target) ? Verdict() : bad_target("未知的世界相位");
  if (kind == "fissure") return known_fissure_target(target) ? Verdict() : bad_target("未知的裂隙纪元或任务类型");
  if (kind == "bounty") return parse_bounty_target(target) ? Verdict() : bad_target("赏金订阅条件格式无效");
  return target.empty() ? Verdict() : bad_target("该类订阅没有目标");
}

// Absent values pass for any kind. For sortie a lead of 0 is refused and 1 accepted; a reminder
// runs from 0 to 1439, which is 23:59.
Verdict check_timing(std::string_view kind, std::optional<std::int64_t> lead_min,
                     std::optional<std::int64_t> notify_at_min) {
  if ((lead_min || notify_at_min) && !takes_lead(kind)) {
    return Refusal{400, std::string(errors::sub_lead_invalid), "该类订阅不支持提前量或定时提醒"};
  }
  if (lead_min && (*lead_min < 1 || *lead_min > max_lead_min)) {
    return Refusal{400, std::string(errors::sub_lead_invalid), "提前量须为 1 到 720 分钟"};
  }
  if (notify_at_min && (*notify_at_min < 0 || *notify_at_min >= 24 * 60)) {
    return Refusal{400, std::string(errors::sub_time_invalid), "定时提醒须为一天中的 00:00 到 23:59"};
  }
  return std::nullopt;
}

}  // namespace cv::service::world
