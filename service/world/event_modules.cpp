// The event group: nightwave and the void trader; and the status that lights the hub.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "service/core/clock.hpp"
#include "service/world/modules.hpp"
#include "service/world/node_picks.hpp"
#include "service/world/world_data.hpp"
#include "service/world/world_time.hpp"

namespace cv::service::world {
namespace {

using nlohmann::json;

// Nightwave seasons of ten weeks, counted from the first (week of 2019-05-06); each season
// plays one of the radio programmes of the game data.
constexpr std::int64_t nightwave_anchor_ms = 1557100800000;
constexpr std::int64_t nightwave_season_ms = 10 * week_ms;
// The void trader comes every 14 days on Friday at 13:00 UTC and stays 48 hours.
constexpr std::int64_t baro_anchor_ms = 1736514000000;
constexpr std::int64_t baro_period_ms = 14 * day_ms;
constexpr std::int64_t baro_stay_ms = 48 * hour_ms;
constexpr std::size_t baro_stock_size = 12;
// Counted in visits, so the history spans 20 * 14 = 280 days.
constexpr std::int64_t baro_history = 20;
// Splits hits from edges in review and "hot" from "edge" in baro_data. The text under 口径 in review
// spells out the same 30% and must change with it.
constexpr int predicted_from = 30;  // per cent

// Draws the mission type first and the count second. The weekly challenges share one Draw, so
// another draw in here would change the ones that follow. The elite label is tested before the
// daily one.
json challenge(Draw& draw, const std::string& id, bool daily, bool elite, std::int64_t activation, std::int64_t expiry,
               std::int64_t now) {
  const json& type = common_mission_type(draw);
  std::string name = type["zh"];
  std::int64_t count = daily ? draw.between(1, 3) : draw.between(3, 8);
  std::string description = (elite ? "在钢铁之路中完成 " : "完成 ") + std::to_string(count) + " 次" + name + "任务";
  return {{"id", id},
          {"名称", name + (elite   ? "精英"
                           : daily ? "新手"
                                   : "老手")},
          {"描述", description},
          {"类型", elite   ? "精英每周"
                   : daily ? "每日"
                           : "每周"},
          {"daily", daily},
          {"elite", elite},
          {"剩余秒", seconds_until(expiry, now)},
          {"activation", iso_utc_millis(activation)},
          {"expiry", iso_utc_millis(expiry)}};
}

// Keeps the syndicates whose key begins with the prefix, in the order of the game data. That order
// decides which season plays which programme.
std::vector<std::string> nightwave_programmes() {
  std::vector<std::string> names;
  for (const auto& syndicate : world_data()["syndicates"]) {
    if (syndicate["key"].get<std::string>().rfind("RadioLegion", 0) == 0) names.push_back(syndicate["zh"]);
  }
  return names;
}

// Visit 0 arrives at the anchor, and earlier visits have negative numbers.
std::int64_t arrival_of(std::int64_t visit) {
  return baro_anchor_ms + visit * baro_period_ms;
}

// The first ten characters of the ISO text are the date, such as 2025-01-10 for visit 0.
std::string date_of(std::int64_t ms) {
  return iso_utc_millis(ms).substr(0, 10);
}

// How often an item comes (1 to 36), the same at every visit: favourites return often, so the
// history says something of the next visit.
double favour_of(std::size_t item) {
  // The seed is the item's index in primedMods, so reordering that list gives the items other
  // favours. Squaring widens the gap: a draw of 6 weighs 36 times as much as a draw of 1.
  Draw draw("baro:favour", static_cast<std::int64_t>(item));
  auto favour = static_cast<double>(draw.between(1, 6));
  return favour * favour;
}

// A sample of the stock weighted by favour (each item keyed by -ln(u) / favour, the smallest
// keys taken).
std::vector<std::size_t> stock_of(std::int64_t visit) {
  // The stock is not stored anywhere: forecast, review and baro_data compute it again and rely on
  // getting the same items for the same visit.
  Draw draw("baro:stock", visit);
  std::vector<std::pair<double, std::size_t>> keyed;
  for (std::size_t item = 0; item < world_data()["primedMods"].size(); ++item) {
    // The shift leaves 53 bits, which a double holds exactly. Adding 1 keeps u above 0, where the
    // logarithm would be infinite.
    double u = (static_cast<double>(draw.next() >> 11) + 1.0) / 9007199254740993.0;
    // With u = 0.5 the key is about 0.69 for favour 1 and about 0.019 for favour 36, so the
    // favourite sorts far ahead.
    keyed.push_back({-std::log(u) / favour_of(item), item});
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::size_t> stock;
  // With fewer than 12 items in the data, all of them come.
  for (std::size_t i = 0; i < baro_stock_size && i < keyed.size(); ++i) stock.push_back(keyed[i].second);
  return stock;
}

// Gives 220 to 500 in steps of ten. The seed is the item alone, so its price is the same at each
// visit.
std::int64_t ducats_of(std::size_t item) {
  Draw draw("baro:ducats", static_cast<std::int64_t>(item));
  return draw.between(22, 50) * 10;
}

// What the history of the 20 visits before `visit` says of each item seen in it.
struct Forecast {
  std::size_t item;
  int percent;
  std::int64_t seen;
  std::int64_t last_visit;
};

// Reads only visits before the given one. This lets review and baro_data compare the result with
// the stock of that visit without having used it.
std::vector<Forecast> forecast(std::int64_t visit) {
  std::map<std::size_t, Forecast> by_item;
  for (std::int64_t past = visit - baro_history; past < visit; ++past) {
    for (auto item : stock_of(past)) {
      // The entry is created with seen at 0 on first sight and counted right after, so seen is at
      // least 1 and can be divided by below. Visits run from old to new, so the last write to
      // last_visit is the latest.
      auto& entry = by_item.try_emplace(item, Forecast{item, 0, 0, past}).first->second;
      entry.seen += 1;
      entry.last_visit = past;
    }
  }
  std::vector<Forecast> out;
  for (auto& [item, entry] : by_item) {
    // An item seen 4 times has a rate of 0.2 and an interval of 5 visits. If it then stayed away
    // for 10 visits, overdue is (10 - 5) / 5 = 1, and the 20% grows by half to 30%. An item that
    // is not yet overdue keeps its plain rate, and the cap holds the result at 95.
    double rate = static_cast<double>(entry.seen) / baro_history;
    double interval = static_cast<double>(baro_history) / static_cast<double>(entry.seen);
    double absent = static_cast<double>(visit - entry.last_visit - 1);
    double overdue = std::max(0.0, (absent - interval) / interval);
    entry.percent = static_cast<int>(std::min(95.0, std::round(rate * 100 * (1 + overdue * 0.5))));
    out.push_back(entry);
  }
  // Equal chances are ordered by item, so the list comes out the same each time.
  std::sort(out.begin(), out.end(), [](const Forecast& a, const Forecast& b) {
    return a.percent != b.percent ? a.percent > b.percent : a.item < b.item;
  });
  return out;
}

json item_json(std::size_t item) {
  const json& mod = world_data()["primedMods"][item];
  return {{"名称", mod["zh"]},         {"类", "MOD"}, {"类型", "Prime MOD"},
          {"杜卡德", ducats_of(item)}, {"白金", 0},   {"路径", mod["path"]}};
}

// The pointer leads into the given list, which must outlive it. Null means that the item did not
// come in the visits of the history.
const Forecast* forecast_of(const std::vector<Forecast>& list, std::size_t item) {
  auto found = std::find_if(list.begin(), list.end(), [&](const Forecast& f) { return f.item == item; });
  return found == list.end() ? nullptr : &*found;
}

std::string name_of(std::size_t item) {
  return world_data()["primedMods"][item]["zh"];
}

// How the forecast for the last completed visit fared against what came.
json review(std::int64_t visit) {
  // Items at or above the threshold become hits or misses. Arrivals outside these are edges when
  // the history knew them with a lower chance, and surprises when it did not know them at all.
  auto predicted = forecast(visit);
  auto came = stock_of(visit);
  std::set<std::size_t> arrived(came.begin(), came.end());
  json hits = json::array(), missed = json::array(), surprises = json::array(), edges = json::array();
  int forecast_count = 0;
  for (const auto& entry : predicted) {
    if (entry.percent < predicted_from) continue;
    ++forecast_count;
    if (arrived.count(entry.item))
      hits.push_back(name_of(entry.item));
    else
      missed.push_back({{"名称", name_of(entry.item)}, {"概率", entry.percent}});
  }
  for (auto item : came) {
    const Forecast* entry = forecast_of(predicted, item);
    if (!entry)
      surprises.push_back(name_of(item));
    else if (entry->percent < predicted_from)
      edges.push_back(name_of(item));
  }
  // Counted before hits is moved into the answer. With 5 hits in 8 forecasts the rate is 62.5,
  // rounded to 63; without forecasts it is 0.
  int hit_count = static_cast<int>(hits.size());
  return {{"命中", std::move(hits)},
          {"命中数", hit_count},
          {"命中率", forecast_count ? static_cast<int>(std::lround(100.0 * hit_count / forecast_count)) : 0},
          {"预测数", forecast_count},
          {"漏网", std::move(missed)},
          {"意外", std::move(surprises)},
          {"边缘命中", std::move(edges)},
          {"口径", "概率 ≥ 30% 计入预测"}};
}

json prediction(std::int64_t visit, std::int64_t now) {
  json items = json::array();
  for (const auto& entry : forecast(visit)) {
    // Days absent are counted from the arrival of the last visit, not from its departure. The
    // usual gap is the history's 280 days divided by the times seen, so 4 visits give 70 days.
    std::int64_t last = arrival_of(entry.last_visit);
    json item = item_json(entry.item);
    items.push_back({{"名称", item["名称"]},
                     {"类", item["类"]},
                     {"类型", item["类型"]},
                     {"概率", entry.percent},
                     {"次数", entry.seen},
                     {"上次", date_of(last)},
                     {"缺席天数", std::max<std::int64_t>(0, (now - last) / day_ms)},
                     {"间隔天", std::llround(14.0 * baro_history / static_cast<double>(entry.seen))},
                     {"杜卡德", item["杜卡德"]}});
  }
  return {{"items", std::move(items)},
          {"下期", iso_utc_millis(arrival_of(visit))},
          {"历史截至", date_of(arrival_of(visit - 1))}};
}

}  // namespace

json nightwave_data(std::int64_t now) {
  auto programmes = nightwave_programmes();
  // Seasons count from the nightwave anchor, but the weekly challenges below use the general
  // Monday week.
  std::int64_t season = period_index(now, nightwave_anchor_ms, nightwave_season_ms);
  std::int64_t season_end = nightwave_anchor_ms + (season + 1) * nightwave_season_ms;
  std::int64_t week = period_index(now, monday_anchor_ms, week_ms);
  std::int64_t week_start = monday_anchor_ms + week * week_ms;
  std::int64_t today = period_start(now, 0, day_ms);
  json challenges = json::array();
  // Today's challenge and those of the two days before are open together, as each lasts three
  // days; the oldest ends when today does. The seed is the challenge's own starting day, so it
  // stays the same while it ages.
  for (std::int64_t back = 0; back < 3; ++back) {
    std::int64_t start = today - back * day_ms;
    Draw draw("nightwave:daily", start / day_ms);
    challenges.push_back(
        challenge(draw, "nw-d-" + std::to_string(start / day_ms), true, false, start, start + 3 * day_ms, now));
  }
  // One sequence serves all seven challenges in order: four ordinary ones, then three elite ones.
  Draw weekly("nightwave:weekly", week);
  for (int i = 0; i < 7; ++i) {
    bool elite = i >= 4;
    challenges.push_back(challenge(weekly, "nw-w-" + std::to_string(week) + "-" + std::to_string(i), false, elite,
                                   week_start, week_start + week_ms, now));
  }
  // Season and phase are shown counting from 1, and the programmes start over when the seasons
  // outnumber them.
  return {{"season", season + 1},
          {"phase", period_index(now, nightwave_anchor_ms + season * nightwave_season_ms, week_ms) + 1},
          {"名称", programmes[static_cast<std::size_t>(season) % programmes.size()]},
          {"剩余秒", seconds_until(season_end, now)},
          {"challenges", std::move(challenges)}};
}

json baro_data(std::int64_t now) {
  // The visit that began last, whether or not the trader is still there. During visit 5 the answer
  // shows 5 and reviews 4; once he has left, it shows 6 and reviews 5.
  std::int64_t visit = period_index(now, baro_anchor_ms, baro_period_ms);
  bool active = now < arrival_of(visit) + baro_stay_ms;
  std::int64_t shown = active ? visit : visit + 1;  // the visit now, else the next one
  std::int64_t last_done = active ? visit - 1 : visit;
  std::int64_t arrival = arrival_of(shown), leaving = arrival + baro_stay_ms;
  // Seeded by the visit shown, so the relay announced in advance is still the one when he arrives.
  Draw draw("baro:relay", shown);
  json items = json::array();
  if (active) {
    auto predicted = forecast(visit);
    for (auto item : stock_of(visit)) {
      json entry = item_json(item);
      const Forecast* f = forecast_of(predicted, item);
      // Empty when the item did not come in the last 20 visits, otherwise "hot" or "edge" by its
      // forecast chance.
      entry["预测命中"] = !f ? "" : f->percent >= predicted_from ? "hot" : "edge";
      items.push_back(std::move(entry));
    }
  }
  json previous = json::array();
  for (auto item : stock_of(last_done)) previous.push_back(item_json(item));
  return {{"active", active},
          {"状态", active ? "已到达" : "即将到达"},
          {"节点", pick_from(draw, "relays")["name"]},
          {"到达", iso_utc_millis(arrival)},
          {"离开", iso_utc_millis(leaving)},
          {"剩余秒", seconds_until(active ? leaving : arrival, now)},
          {"items", std::move(items)},
          {"预测", prediction(visit + 1, now)},
          {"上期", {{"日期", date_of(arrival_of(last_done))}, {"items", std::move(previous)}}},
          {"复盘", review(last_done)}};
}

// Builds the other modules' answers for the same moment and counts their entries, so the numbers
// agree with what those modules show. The entries set to true are constants.
json status_data(std::int64_t now) {
  json fissures = fissures_data(now);
  // The fissure list includes the storms, so they are taken off the first number: 29 slots with 4
  // storms give 25 and 4.
  auto storms = std::count_if(fissures.begin(), fissures.end(), [](const json& f) { return f["风暴"] == true; });
  json baro = baro_data(now);
  return {{"裂隙", static_cast<std::int64_t>(fissures.size()) - storms},
          {"虚空风暴", storms},
          {"希图斯", true},
          {"赏金集团", bounties_data(now)["syndicates"].size()},
          {"每周攻坚", true},
          {"奸商", {{"状态", baro["状态"]}}},
          {"电波挑战", nightwave_data(now)["challenges"].size()},
          {"日历", true},
          {"突击", true},
          {"入侵", invasions_data(now).size()}};
}

}  // namespace cv::service::world
