// The weekly group: the weekly conquests, the circuit, the 1999 calendar and the steel path
// honours. All of them turn over on Mondays at 00:00 UTC.
#include "service/core/clock.hpp"
#include "service/world/modules.hpp"
#include "service/world/node_picks.hpp"
#include "service/world/world_data.hpp"
#include "service/world/world_time.hpp"

namespace cv::service::world {
namespace {

using nlohmann::json;

// The steel path's eight-week honour rotation as the game began it (week of 2020-11-16).
constexpr std::int64_t steel_anchor_ms = 1605484800000;
// The circuit's first week (2023-05-01); its two routes cycle through 11 and 9 weeks.
constexpr std::int64_t circuit_anchor_ms = 1682899200000;
constexpr std::size_t circuit_normal_weeks = 11;
constexpr std::size_t circuit_steel_weeks = 9;
// A 1999 calendar season lasts 13 weeks; its days are spread through it.
constexpr std::int64_t calendar_season_ms = 13 * week_ms;
constexpr int calendar_days = 12;

// Counts whole weeks from the shared Monday anchor. The circuit and the steel path count from
// anchors of their own.
std::int64_t week_of(std::int64_t now) {
  return period_index(now, monday_anchor_ms, week_ms);
}

std::int64_t next_monday(std::int64_t now) {
  return monday_anchor_ms + (week_of(now) + 1) * week_ms;
}

json named(const json& modifier) {
  return {{"名称", modifier["zh"]}, {"描述", modifier["desc"]}};
}

// Draws three missions and six shared parameters from one Draw keyed by stream and week. The draws
// happen in a fixed order, so adding, removing or moving one changes what the later ones give for
// the same week.
json conquest(const std::string& stream, const std::string& name, std::int64_t week) {
  // Built on the first call and shared by both conquests. The entries are pointers to nodes, hence
  // the dereference after the pick below.
  static const auto nodes = nodes_of({"Extermination", "Survival", "Defense", "Interception", "Disruption",
                                      "Mobile Defense", "Excavation", "Defection"});
  const json& modifiers = world_data()["sortie"]["modifiers"];
  Draw draw(stream, week);
  json missions = json::array();
  for (int i = 0; i < 3; ++i) {
    const json& node = *draw.pick(nodes);
    const json& variant = draw.pick(modifiers);
    json conditions = json::array();
    // The two conditions differ from each other, but the variant is drawn separately and may be
    // the same modifier as one of them.
    for (auto c : draw.distinct(modifiers.size(), 2)) conditions.push_back(named(modifiers[c]));
    missions.push_back(
        {{"任务类型", node["type"]}, {"变体名", variant["zh"]}, {"变体描述", variant["desc"]}, {"条件", conditions}});
  }
  json parameters = json::array();
  for (auto p : draw.distinct(modifiers.size(), 6)) parameters.push_back(named(modifiers[p]));
  return {{"名称", name}, {"missions", std::move(missions)}, {"参数", std::move(parameters)}, {"人数", 4}};
}

// The whole rotation of a circuit route: `weeks` picks of `size` names from the list,
// drawn once, so the rotation itself never changes.
json circuit_route(const char* list, const char* stream, std::size_t weeks, std::size_t size) {
  // The list is shuffled once as a whole, then dealt out in order, so a name comes back only after
  // the full list has been used.
  const json& items = world_data()[list];
  Draw draw(stream, 0);
  auto order = draw.distinct(items.size(), items.size());
  json all = json::array(), picks = json::array();
  for (std::size_t week = 0; week < weeks; ++week) {
    json names = json::array(), entries = json::array();
    for (std::size_t i = 0; i < size; ++i) {
      // Week 2 of a route with size 3 takes places 6, 7 and 8 of the shuffled order. The remainder
      // wraps to the front when weeks times size exceeds the list, so a short list repeats names
      // instead of running out.
      const json& item = items[order[(week * size + i) % order.size()]];
      names.push_back(item["zh"]);
      entries.push_back({{"名称", item["zh"]}, {"路径", item["path"]}});
    }
    all.push_back(std::move(names));
    picks.push_back(std::move(entries));
  }
  return {{"all", std::move(all)}, {"picks", std::move(picks)}};
}

// current counts from 0 and must be below the number of weeks the route was built with, as it
// indexes the picks. The rotation number shown to people is one higher.
json circuit_track(const json& route, std::size_t current, const char* picks_name) {
  return {{"轮换", current + 1}, {"当前", current}, {"全部", route["all"]}, {picks_name, route["picks"][current]}};
}

// Each kind of event has the same chance in the first draw. The branches take different numbers of
// further draws from the shared Draw, so one day's event also decides where the next day's draws
// begin.
json calendar_event(Draw& draw) {
  switch (draw.below(3)) {
    case 0: {
      const json& type = common_mission_type(draw);
      std::int64_t count = draw.between(1, 5);
      return {{"类型", "task"},
              {"名称", "完成 " + std::to_string(count) + " 次" + type["zh"].get<std::string>() + "任务"},
              {"数量", count},
              {"难度", draw.below(2) ? "困难" : "普通"},
              {"描述", "在霍瓦尼亚完成" + type["zh"].get<std::string>() + "任务"}};
    }
    case 1: {
      const json& arcane = pick_from(draw, "arcanes");
      return {{"类型", "reward"}, {"名称", arcane["zh"]}, {"数量", 1}, {"难度", ""}, {"描述", "本日可领取的奖励"}};
    }
    // These events have nothing to count, so the amount is 0 and the difficulty empty; the fields
    // stay so that all events have the same shape.
    default: {
      const json& modifier = draw.pick(world_data()["sortie"]["modifiers"]);
      return {{"类型", "other"}, {"名称", modifier["zh"]}, {"数量", 0}, {"难度", ""}, {"描述", modifier["desc"]}};
    }
  }
}

}  // namespace

json weekly_data(std::int64_t now) {
  std::int64_t week = week_of(now);
  // The separate stream names let the two conquests differ within the same week.
  return {{"剩余秒", seconds_until(next_monday(now), now)},
          {"lab", conquest("weekly:lab", "深层科研", week)},
          {"hex", conquest("weekly:hex", "霍瓦尼亚攻坚", week)}};
}

json circuit_data(std::int64_t now) {
  std::int64_t week = period_index(now, circuit_anchor_ms, week_ms);
  // Both routes are built on the first call and kept, as they don't depend on now; only the place
  // within them moves.
  static const json normal = circuit_route("warframes", "circuit:normal", circuit_normal_weeks, 3);
  static const json steel = circuit_route("geneses", "circuit:steel", circuit_steel_weeks, 5);
  return {{"expiry", iso_utc_millis(next_monday(now))},
          {"周序号", week + 1},
          {"normal", circuit_track(normal, static_cast<std::size_t>(week) % circuit_normal_weeks, "战甲")},
          {"steel", circuit_track(steel, static_cast<std::size_t>(week) % circuit_steel_weeks, "灵化")}};
}

// Lays twelve days over the current season and draws one event for each, from a Draw keyed by the
// season, so the events hold for all 13 weeks while the states move on with now.
json calendar_data(std::int64_t now) {
  static const char* const seasons[] = {"冬季", "春季", "夏季", "秋季"};
  std::int64_t season = period_index(now, monday_anchor_ms, calendar_season_ms);
  std::int64_t start = monday_anchor_ms + season * calendar_season_ms;
  std::int64_t today = period_start(now, 0, day_ms);
  Draw draw("calendar", season);
  json days = json::array();
  for (int day = 0; day < calendar_days; ++day) {
    // The step is 91 days / 12, or 182 hours, and each date is cut back to midnight. The second
    // day falls at 7 days 14 hours and becomes day 7 of the season; the twelfth, at 83 days 10
    // hours, becomes day 83. today is cut the same way, so the two can be compared for equality.
    std::int64_t date = period_start(start + day * (calendar_season_ms / calendar_days), 0, day_ms);
    json events = json::array({calendar_event(draw)});
    days.push_back({{"day", day + 1},
                    {"日期", iso_utc_millis(date).substr(0, 10)},
                    {"状态", date == today  ? "today"
                             : date < today ? "done"
                                            : "other"},
                    {"events", std::move(events)}});
  }
  // The number runs from 1 to 100 and starts over: season index 104 shows as 5.
  return {{"赛季", "1999 日历 · 第 " + std::to_string(season % 100 + 1) + " 期"},
          {"季节", seasons[((season % 4) + 4) % 4]},
          {"剩余秒", seconds_until(start + calendar_season_ms, now)},
          {"days", std::move(days)}};
}

json steel_data(std::int64_t now) {
  const json& honours = world_data()["steelPath"];
  const json& rotation = honours["rotation"];
  // The cycle length is the size of the rotation list, which must not be empty. With eight
  // entries, week 15 gives index 7, and the next honour below wraps to index 0.
  auto index = static_cast<std::size_t>(period_index(now, steel_anchor_ms, week_ms)) % rotation.size();
  json list = json::array(), evergreens = json::array();
  for (std::size_t i = 0; i < rotation.size(); ++i) {
    list.push_back({{"名称", rotation[i]["zh"]}, {"cost", rotation[i]["cost"]}, {"current", i == index}});
  }
  // These have no place in the rotation, so they carry no current mark.
  for (const auto& honour : honours["evergreen"])
    evergreens.push_back({{"名称", honour["zh"]}, {"cost", honour["cost"]}});
  return {{"current", {{"名称", rotation[index]["zh"]}, {"cost", rotation[index]["cost"]}}},
          {"next", {{"名称", rotation[(index + 1) % rotation.size()]["zh"]}}},
          {"剩余秒", seconds_until(next_monday(now), now)},
          {"rotation", std::move(list)},
          {"evergreens", std::move(evergreens)}};
}

}  // namespace cv::service::world
