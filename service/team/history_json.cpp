/*
 * Turns the record of settled rounds into the JSON that pages read, and a page's pick into a
 * checked Toggle. The writers nest: a record writes its rounds, and a round writes its drops.
 * Totals are computed while writing and are not stored in the record. Input goes the other way
 * through toggle_from_json, which checks shape and range but not whether the round or the drop
 * exists; toggle_selection decides that later.
 */
#include "service/team/history_json.hpp"

#include "service/core/clock.hpp"
#include "service/core/request.hpp"
#include "service/team/room_rules.hpp"

namespace cv::service::team {
namespace {

using nlohmann::json;

// Far beyond any room's rounds; a larger number names no round.
constexpr std::int64_t max_round_number = 1'000'000;

// The user id is text because a JavaScript number is exact only up to 2^53, which a 64-bit id can
// pass.
json to_json(const RoundDrop& d) {
  return {{"slot", d.slot},   {"userId", std::to_string(d.user_id)}, {"name", d.name},
          {"relic", d.relic}, {"refinement", d.refinement},          {"drop", d.drop},
          {"tier", d.tier}};
}

json to_json(const PlayedRound& round) {
  json drops = json::array();
  for (const auto& d : round.drops) drops.push_back(to_json(d));
  return {{"roundNumber", round.number}, {"finishedAt", iso_utc_millis(round.finished_at)}, {"drops", drops}};
}

json to_json(const RoomLine& room) {
  return {{"id", std::to_string(room.id)}, {"name", room.name},           {"at", iso_utc_millis(room.at)},
          {"rounds", room.rounds},         {"drops", room.drops},         {"gold", room.tiers.gold},
          {"silver", room.tiers.silver},   {"copper", room.tiers.copper}, {"pending", room.pending}};
}

}  // namespace

json selections_json(const RoomRecord& record) {
  json out = json::array();
  for (const auto& s : record.selections) {
    out.push_back(
        {{"roundNumber", s.round_number}, {"itemName", s.item_name}, {"slot", s.slot}, {"stocked", s.stocked}});
  }
  return out;
}

// The totals count the reported drops of all members in the user's rounds, not just the user's
// own.
json history_json(const RoomRecord& record) {
  json rounds = json::array();
  for (const auto& round : record.rounds) rounds.push_back(to_json(round));
  TierCounts totals = tier_totals(record);
  return {{"rounds", rounds},
          {"totals", {{"gold", totals.gold}, {"silver", totals.silver}, {"copper", totals.copper}}},
          {"selections", selections_json(record)}};
}

json to_json(const RunRecord& run) {
  const RunStats& s = run.stats;
  json relics = json::array();
  for (const auto& use : run.top_relics) relics.push_back({{"relic", use.relic}, {"n", use.n}, {"gold", use.gold}});
  json rooms = json::array();
  for (const auto& room : run.rooms) rooms.push_back(to_json(room));
  return {{"stats",
           {{"rooms", s.rooms},
            {"rounds", s.rounds},
            {"drops", s.drops},
            {"gold", s.gold},
            {"silver", s.silver},
            {"bronze", s.bronze},
            {"radiant", s.radiant}}},
          {"topRelics", relics},
          {"rooms", rooms}};
}

// Fails with a message for the first bad field. An absent `slot` or `selected` stays an empty
// optional, which toggle_selection reads differently from 0 or false.
cv::result<Toggle> toggle_from_json(const json& body) {
  auto round = integer_field(body, "roundNumber");
  auto item = text_field(body, "itemName");
  auto slot = optional_field(body, "slot", integer_field);
  auto selected = optional_field(body, "selected", bool_field);
  if (auto bad = first_error(round, item, slot, selected)) return cv::fail(*bad);
  // The range is checked on the 64-bit value, before the cast to int below could cut it short.
  if (*round < 1 || *round > max_round_number) return cv::fail("roundNumber：轮次无效");
  // The outer result is known to be good here, so `*slot` is the optional and `**slot` the number.
  // Seats count from 0, so custom_room_seats itself is already out of range.
  if (*slot && (**slot < 0 || **slot >= custom_room_seats)) return cv::fail("slot：座位无效");
  Toggle toggle{static_cast<int>(*round), *item, std::nullopt, *selected};
  if (*slot) toggle.slot = static_cast<int>(**slot);
  return toggle;
}

}  // namespace cv::service::team
