/*
 * Decides which tellings a subscription owes for a window of time, and whether what it asks for is
 * going on now. due_between picks one of three ways: a daily reminder, an event foreseen by its
 * lead, or something that has just begun. The answers are worked out from the arguments and the
 * world's data modules, with no state kept here. Windows leave out their start and include their
 * end, so windows that follow each other neither miss an event nor report it twice. The event text
 * of each telling names one occurrence, by which the caller can recognise repeats.
 */
#include "service/world/world_events.hpp"

#include "service/core/clock.hpp"
#include "service/world/cycles.hpp"
#include "service/world/modules.hpp"
#include "service/world/subscription_rules.hpp"
#include "service/world/world_time.hpp"

namespace cv::service::world {
namespace {

using nlohmann::json;

std::int64_t time_of(const json& text) {
  // A time that cannot be read becomes 0, the year 1970, which no window near the present
  // contains.
  return parse_iso_utc_millis(text.get<std::string>()).value_or(0);
}

bool within(std::int64_t t, std::int64_t from, std::int64_t to) {
  // With windows (10, 11] and (11, 12], an event at 11 belongs to the first only.
  return t > from && t <= to;
}

std::string lead_text(std::int64_t lead) {
  return std::to_string(lead) + " 分钟后";
}

// Reads a target of the form "cycle:phase". The caller must set *phase to null beforehand, as the
// result depends on it: either both cycle and phase are found, or null is returned.
const CycleDef* cycle_of(const std::string& target, const Phase** phase) {
  auto colon = target.find(':');
  for (const auto& cycle : world_cycles()) {
    if (cycle.id != target.substr(0, colon)) continue;
    for (const auto& p : cycle.phases) {
      if (p.key == target.substr(colon + 1)) *phase = &p;
    }
    return *phase ? &cycle : nullptr;
  }
  return nullptr;
}

// The phase's starts in (from, to]: each phase begins where the one before it ends.
std::vector<std::int64_t> phase_starts(const CycleDef& cycle, const Phase& phase, std::int64_t from, std::int64_t to) {
  std::vector<std::int64_t> starts;
  // Starts at the end of the phase running at from, so a phase beginning exactly at from is left
  // out. If A runs 0-100 and B 100-150, asking for A in (30, 160] visits 100, which is B, and then
  // 150, which is A.
  for (std::int64_t t = cycle_at(cycle, from).end_ms; t <= to;) {
    CyclePoint point = cycle_at(cycle, t);
    if (cycle.phases[point.phase].key == phase.key) starts.push_back(t);
    t = point.end_ms;
  }
  return starts;
}

// "tier" alone compares the era only; "tier:mission" needs both, and there "any" stands for every
// tier.
bool fissure_matches(const json& fissure, const std::string& target) {
  auto colon = target.find(':');
  std::string tier = target.substr(0, colon);
  if (colon == std::string::npos) return fissure["era"] == tier;
  std::string mission = target.substr(colon + 1);
  return (tier == "any" || fissure["era"] == tier) && fissure["missionKey"] == mission;
}

// Each part that was asked for must hold, and empty parts are passed over. Mission and challenge
// match by key or by shown name. For rewards it is enough that one word occurs within one reward's
// name.
bool job_matches(const json& job, const BountyTarget& want) {
  if (!want.mission.empty() && job["missionKey"] != want.mission && job["标题"] != want.mission) return false;
  if (!want.challenge.empty() && job["conditionKey"] != want.challenge && job["条件名"] != want.challenge) return false;
  if (!want.ally.empty() && job["盟友"] != want.ally) return false;
  if (want.steel && job["钢铁之路"] != true) return false;
  if (want.rewards.empty()) return true;
  for (const auto& reward : job["rewards"]) {
    std::string name = reward["名称"];
    std::string_view words = want.rewards;
    while (!words.empty()) {
      auto bar = words.find('|');
      std::string_view word = words.substr(0, bar);
      // An empty word, as in "a||b", would be found in every name and so match any job; it is
      // skipped.
      if (!word.empty() && name.find(word) != std::string::npos) return true;
      words = bar == std::string_view::npos ? std::string_view() : words.substr(bar + 1);
    }
  }
  return false;
}

// The first job of the board that matches, or null.
const json* bounty_hit(const json& board, const BountyTarget& want) {
  // The result points into the board, which must outlive it.
  for (const auto& job : board["jobs"]) {
    if (job_matches(job, want)) return &job;
  }
  return nullptr;
}

const json* board_of(const json& boards, const std::string& syndicate) {
  for (const auto& board : boards["syndicates"]) {
    if (board["id"] == syndicate) return &board;
  }
  return nullptr;
}

std::string kind_label(const Subscription& sub) {
  if (sub.kind == "cycle") {
    const Phase* phase = nullptr;
    const CycleDef* cycle = cycle_of(sub.target, &phase);
    // A target that names no known cycle and phase is shown as it stands, so the label is never
    // empty for want of a match.
    return cycle ? cycle->name + "·" + phase->name : sub.target;
  }
  static const std::pair<const char*, const char*> labels[] = {
      {"baro", "虚空商人"},          {"arb", "仲裁高价值节点"},       {"sortie", "每日突击"},
      {"nightwave", "电波挑战更新"}, {"dailydeal", "Darvo 每日优惠"}, {"invasion", "新入侵提醒"},
      {"fissure", "裂隙"},           {"bounty", "集团赏金"}};
  for (const auto& [kind, label] : labels) {
    if (sub.kind == kind) return label;
  }
  return sub.kind;
}

std::vector<Telling> daily_reminders(const Subscription& sub, std::int64_t from, std::int64_t to) {
  std::vector<Telling> out;
  // Turns the local minute of the day into UTC: 540 is 09:00 on the local clock, less the zone's
  // offset. notify_at_min must be set, which due_between checks.
  std::int64_t minute = *sub.notify_at_min * minute_ms - daily_zone_offset_ms;
  // The first day tried starts at or before from and is dropped by within; the following ones are
  // taken until one lies past to.
  for (std::int64_t day = period_index(from, minute, day_ms);; ++day) {
    std::int64_t at = minute + day * day_ms;
    if (at > to) break;
    if (within(at, from, to)) {
      out.push_back(
          {"daily:" + std::to_string(at), kind_label(sub) + " · 定时提醒", "每日定时提醒，点击查看当前状态", "/hub"});
    }
  }
  return out;
}

// An event at `at`, told `lead` minutes before it.
void lead_event(std::vector<Telling>& out, std::int64_t at, std::int64_t lead, std::int64_t from, std::int64_t to,
                Telling telling) {
  if (!within(at - lead * minute_ms, from, to)) return;
  // The key holds the time of the event, not of the reminder, so a changed lead does not make the
  // same event look new. An event at 12:00 with a lead of 10 is due at 11:50 and keyed by 12:00.
  telling.event += ":" + std::to_string(at);
  out.push_back(std::move(telling));
}

std::vector<Telling> foreseen(const Subscription& sub, std::int64_t lead, std::int64_t from, std::int64_t to) {
  std::vector<Telling> out;
  // A reminder due in (from, to] belongs to an event in that window moved ahead by the lead, so
  // the events are looked up there.
  std::int64_t ahead = lead * minute_ms;
  if (sub.kind == "cycle") {
    const Phase* phase = nullptr;
    const CycleDef* cycle = cycle_of(sub.target, &phase);
    if (!cycle) return out;
    for (auto start : phase_starts(*cycle, *phase, from + ahead, to + ahead)) {
      lead_event(out, start, lead, from, to,
                 {"cycle", cycle->name + "即将进入" + phase->name, lead_text(lead) + "切换 · " + iso_utc_millis(start),
                  "/hub#/cycles"});
    }
  } else if (sub.kind == "baro") {
    // Gives a single arrival to consider; lead_event drops it if its reminder is not due in this
    // window.
    json baro = baro_data(from + ahead);
    lead_event(
        out, time_of(baro["到达"]), lead, from, to,
        {"baro", "虚空商人即将抵达", baro["节点"].get<std::string>() + " · " + lead_text(lead) + "到达", "/hub#/baro"});
  } else if (sub.kind == "sortie") {
    // The first 16:00 UTC strictly after the moved start. From 15:59 it is the same day's, and
    // from exactly 16:00 the next day's, in step with the window's open start.
    std::int64_t reset = 16 * hour_ms + (period_index(from + ahead, 16 * hour_ms, day_ms) + 1) * day_ms;
    lead_event(out, reset, lead, from, to, {"sortie", "每日突击即将轮换", lead_text(lead) + "刷新", "/hub#/sortie"});
  } else if (sub.kind == "dailydeal") {
    std::int64_t reset = (period_index(from + ahead, 0, day_ms) + 1) * day_ms;
    lead_event(out, reset, lead, from, to, {"dailydeal", "Darvo 每日优惠即将轮换", lead_text(lead) + "刷新", "/hub"});
  }
  return out;
}

// Looks at the world as it stands at to and keeps what began within the window. Something that
// both began and ended inside a long window may therefore not appear.
std::vector<Telling> happening(const Subscription& sub, std::int64_t from, std::int64_t to) {
  std::vector<Telling> out;
  if (sub.kind == "fissure") {
    for (const auto& fissure : fissures_data(to)) {
      if (!within(time_of(fissure["activation"]), from, to) || !fissure_matches(fissure, sub.target)) continue;
      out.push_back({"fissure:" + fissure["id"].get<std::string>(),
                     "新裂隙：" + fissure["era"].get<std::string>() + " " + fissure["任务类型"].get<std::string>(),
                     fissure["名称"].get<std::string>() + " · " + fissure["派系"].get<std::string>(),
                     "/hub#/fissures"});
    }
  } else if (sub.kind == "invasion") {
    for (const auto& invasion : invasions_data(to)) {
      if (!within(time_of(invasion["activation"]), from, to)) continue;
      out.push_back({"invasion:" + invasion["id"].get<std::string>(), "新入侵：" + invasion["名称"].get<std::string>(),
                     invasion["攻击方"].get<std::string>() + " 对 " + invasion["防守方"].get<std::string>(),
                     "/hub#/invasions"});
    }
  } else if (sub.kind == "arb") {
    // Only the latest full hour is considered, so a window gives at most one such telling.
    std::int64_t hour = period_start(to, 0, hour_ms);
    if (!within(hour, from, to)) return out;
    json row = arbitration_data(hour)["list"][0];
    // Either mark is enough: an S rating or a T0 efficiency.
    if (row["评级"] != "S" && row["效率"] != "T0") return out;
    out.push_back({"arb:" + std::to_string(hour), "仲裁高价值节点：" + row["节点名"].get<std::string>(),
                   row["任务类型"].get<std::string>() + " · " + row["评级"].get<std::string>() + " 档",
                   "/hub#/arbitration"});
  } else if (sub.kind == "nightwave") {
    std::int64_t day = period_start(to, 0, day_ms);
    if (!within(day, from, to)) return out;
    out.push_back({"nightwave:" + std::to_string(day), "电波挑战更新", "午夜电波有新挑战", "/hub#/nightwave"});
  } else if (sub.kind == "bounty") {
    auto want = parse_bounty_target(sub.target);
    // Kept in a local because board and job below point into it.
    json boards = bounties_data(to);
    const json* board = want ? board_of(boards, want->syndicate) : nullptr;
    if (!board || !within(time_of((*board)["activation"]), from, to)) return out;
    if (const json* job = bounty_hit(*board, *want)) {
      // Keyed by the board's activation, so a board counts as one event, described by its first
      // matching job.
      out.push_back({"bounty:" + (*board)["activation"].get<std::string>(),
                     "集团赏金命中：" + (*board)["名称"].get<std::string>(),
                     (*job)["标题"].get<std::string>() + " · " + (*job)["条件名"].get<std::string>(),
                     "/hub#/bounties"});
    }
  }
  return out;
}

}  // namespace

std::vector<Telling> due_between(const Subscription& sub, std::int64_t from, std::int64_t to) {
  // A daily time takes the place of the event tellings; the lead is then not used.
  if (sub.notify_at_min) return daily_reminders(sub, from, to);
  if (takes_lead(sub.kind)) return foreseen(sub, sub.lead_min.value_or(default_lead(sub.kind)), from, to);
  return happening(sub, from, to);
}

// Ignores lead and daily time and looks only at the present. Kinds without a lasting state, such
// as sortie or nightwave, give nothing.
std::optional<Telling> active_now(const Subscription& sub, std::int64_t now) {
  if (sub.kind == "cycle") {
    const Phase* phase = nullptr;
    const CycleDef* cycle = cycle_of(sub.target, &phase);
    if (!cycle || cycle->phases[cycle_at(*cycle, now).phase].key != phase->key) return std::nullopt;
    return Telling{"cycle", cycle->name + " · " + phase->name, "当前正处于订阅的相位", "/hub#/cycles"};
  }
  if (sub.kind == "baro") {
    json baro = baro_data(now);
    if (baro["active"] != true) return std::nullopt;
    return Telling{"baro", "虚空商人已到达", baro["节点"], "/hub#/baro"};
  }
  // What began within its longest life and so still holds counts as going on.
  if (sub.kind == "fissure" || sub.kind == "bounty" || sub.kind == "arb") {
    std::int64_t life = sub.kind == "fissure" ? 2 * hour_ms : sub.kind == "bounty" ? 150 * minute_ms : hour_ms;
    // Reuses the window search backwards from now. For arb the hour's start is always within the
    // last hour, so the answer rests on the node's marks alone.
    auto found = happening(sub, now - life, now);
    if (found.empty()) return std::nullopt;
    return found.front();
  }
  return std::nullopt;
}

}  // namespace cv::service::world
