#pragma once
// The rules of picking and stocking settled drops, and the figures of a player's run record:
// pure functions over one user's records.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "service/core/reply.hpp"
#include "service/team/history_model.hpp"

namespace cv::service::team {

// A pick sent by a page. With `slot` the drop of that seat; without, the first drop of that
// name the change applies to. With `selected` the pick is set; without, it is turned over.
struct Toggle {
  int round_number = 0;
  std::string item_name;
  std::optional<int> slot;
  std::optional<bool> selected;
};

// A round is locked once one of the user's picks in it is stocked.
bool round_locked(const RoomRecord& record, std::int64_t round_id);
Verdict toggle_selection(RoomRecord& record, const Toggle& toggle);
// Every open round in which the user has picked nothing gets the user's own reported drop.
void auto_select(RoomRecord& record);
// What stocking now would write: the open picks, plus the own drops `auto_select` would add.
int pending_drops(const RoomRecord& record);
// Marks every open pick stocked; answers how many of each item that makes.
std::map<std::string, std::int64_t> stock_selections(RoomRecord& record);

struct TierCounts {
  int gold = 0, silver = 0, copper = 0;
  void add(const std::string& tier);
};
TierCounts tier_totals(const RoomRecord& record);

struct RunStats {
  int rooms = 0, rounds = 0, drops = 0, gold = 0, silver = 0, bronze = 0, radiant = 0;
};
struct RelicUse {
  std::string relic;
  int n = 0;  // rounds the user opened it in
  int gold = 0;
};
struct RoomLine {
  std::int64_t id = 0;
  std::string name;
  std::int64_t at = 0;  // when its last round settled
  int rounds = 0, drops = 0;
  TierCounts tiers;
  int pending = 0;
};
struct RunRecord {
  RunStats stats;
  std::vector<RelicUse> top_relics;  // most used first
  std::vector<RoomLine> rooms;       // latest first
};

constexpr std::size_t top_relics_listed = 10;

// The user's own part of every room: own drops, own relics, own pending stock.
RunRecord run_record(const std::vector<RoomRecord>& records);

}  // namespace cv::service::team
