/*
 * Decides what a pick, an automatic pick or a stocking does to one user's record, and sums records
 * into a run record. It works in memory: the store loads a RoomRecord, lets these functions change
 * it, and writes back the difference. A pick is identified by round id and seat, and a stocked
 * pick locks its round against further toggling. Tiers are compared with the Chinese names that
 * the record holds.
 */
#include "service/team/history_rules.hpp"

#include <algorithm>

#include "service/team/errors.hpp"

namespace cv::service::team {
namespace {

constexpr std::string_view radiant = "光辉";

Refusal drop_not_found() {
  return {409, std::string(errors::room_drop_not_found), "没有这件出货"};
}

Refusal round_locked_refusal() {
  return {409, std::string(errors::room_round_locked), "本轮已入库，不能再改选"};
}

auto picked_in(RoomRecord& record, std::int64_t round_id, int slot) {
  return std::find_if(record.selections.begin(), record.selections.end(),
                      [&](const Selection& s) { return s.round_id == round_id && s.slot == slot; });
}

bool any_pick_in(const RoomRecord& record, std::int64_t round_id) {
  return std::any_of(record.selections.begin(), record.selections.end(),
                     [&](const Selection& s) { return s.round_id == round_id; });
}

const RoundDrop* own_drop(const PlayedRound& round, std::int64_t user_id) {
  auto own =
      std::find_if(round.drops.begin(), round.drops.end(), [&](const RoundDrop& d) { return d.user_id == user_id; });
  return own == round.drops.end() ? nullptr : &*own;
}

}  // namespace

// A tier outside these three, such as the empty one of an unlisted drop, adds to none, so the
// three counts can sum to less than the number of drops.
void TierCounts::add(const std::string& tier) {
  if (tier == "稀有") gold += 1;
  if (tier == "罕见") silver += 1;
  if (tier == "普通") copper += 1;
}

bool round_locked(const RoomRecord& record, std::int64_t round_id) {
  return std::any_of(record.selections.begin(), record.selections.end(),
                     [&](const Selection& s) { return s.round_id == round_id && s.stocked; });
}

// Looks up the drop first, then the lock, then changes at most one pick. An unknown drop is
// therefore reported as such even in a locked round, and a locked round refuses even a pick that
// would change nothing.
Verdict toggle_selection(RoomRecord& record, const Toggle& toggle) {
  auto round = std::find_if(record.rounds.begin(), record.rounds.end(),
                            [&](const PlayedRound& r) { return r.number == toggle.round_number; });
  if (round == record.rounds.end() || toggle.item_name.empty()) return drop_not_found();
  std::vector<int> seats;
  for (const auto& d : round->drops) {
    // Several members may report the same item, so without a slot this gathers each seat that did,
    // in seat order.
    if (d.drop == toggle.item_name && (!toggle.slot || d.slot == *toggle.slot)) seats.push_back(d.slot);
  }
  if (seats.empty()) return drop_not_found();
  if (round_locked(record, round->id)) return round_locked_refusal();
  // Turned over: the first such drop. Set: the first such drop not already so; none is no change.
  auto seat = seats.begin();
  // Say seats 0 and 2 both dropped the item and seat 0 is picked. Setting true takes seat 2,
  // setting false frees seat 0, and without `selected` seat 0 is turned over.
  if (toggle.selected) {
    seat = std::find_if(seats.begin(), seats.end(), [&](int slot) {
      return (picked_in(record, round->id, slot) != record.selections.end()) != *toggle.selected;
    });
    if (seat == seats.end()) return std::nullopt;
  }
  auto picked = picked_in(record, round->id, *seat);
  if (picked != record.selections.end()) {
    record.selections.erase(picked);
  } else {
    record.selections.push_back({round->id, round->number, *seat, toggle.item_name, false});
  }
  return std::nullopt;
}

void auto_select(RoomRecord& record) {
  for (const auto& round : record.rounds) {
    const RoundDrop* own = own_drop(round, record.user_id);
    // One pick of any seat, open or stocked, is enough to leave the round alone, so a user who
    // chose a teammate's drop does not get their own added.
    if (!own || own->drop.empty() || any_pick_in(record, round.id)) continue;
    record.selections.push_back({round.id, round.number, own->slot, own->drop, false});
  }
}

// Works on a copy, so the caller's record stays unchanged. With one stocked round, one open pick
// and one unpicked round with an own drop, the answer is 0 + 1 + 1 = 2.
int pending_drops(const RoomRecord& record) {
  RoomRecord picked = record;
  auto_select(picked);
  return static_cast<int>(
      std::count_if(picked.selections.begin(), picked.selections.end(), [](const Selection& s) { return !s.stocked; }));
}

// Two open picks of the same item give one entry with the value 2. Picks stocked earlier are
// skipped, so a second call returns an empty map.
std::map<std::string, std::int64_t> stock_selections(RoomRecord& record) {
  std::map<std::string, std::int64_t> items;
  for (auto& s : record.selections) {
    if (s.stocked) continue;
    s.stocked = true;
    items[s.item_name] += 1;
  }
  return items;
}

TierCounts tier_totals(const RoomRecord& record) {
  TierCounts totals;
  for (const auto& round : record.rounds) {
    for (const auto& d : round.drops) {
      if (!d.drop.empty()) totals.add(d.tier);
    }
  }
  return totals;
}

// Counts just the user's own drop of each round. A round without a reported drop still counts as
// played and as a use of its relic, but not towards drops or tiers.
RunRecord run_record(const std::vector<RoomRecord>& records) {
  RunRecord out;
  std::map<std::string, RelicUse> uses;
  for (const auto& record : records) {
    RoomLine line;
    line.id = record.room_id;
    line.name = record.room_name;
    for (const auto& round : record.rounds) {
      const RoundDrop* own = own_drop(round, record.user_id);
      if (!own) continue;
      line.rounds += 1;
      line.at = std::max(line.at, round.finished_at);
      if (own->refinement == radiant) out.stats.radiant += 1;
      // With no relic name there is no entry to count in, hence the null pointer and the checks on
      // it below.
      RelicUse* use = own->relic.empty() ? nullptr : &uses[own->relic];
      if (use) use->n += 1;
      if (own->drop.empty()) continue;
      line.drops += 1;
      line.tiers.add(own->tier);
      if (use && own->tier == "稀有") use->gold += 1;
    }
    if (line.rounds == 0) continue;
    line.pending = pending_drops(record);
    out.stats.rooms += 1;
    out.stats.rounds += line.rounds;
    out.stats.drops += line.drops;
    out.stats.gold += line.tiers.gold;
    out.stats.silver += line.tiers.silver;
    out.stats.bronze += line.tiers.copper;
    out.rooms.push_back(std::move(line));
  }
  // The higher room id comes first when two rooms settled at the same time, which keeps the order
  // stable between requests.
  std::sort(out.rooms.begin(), out.rooms.end(),
            [](const RoomLine& a, const RoomLine& b) { return a.at != b.at ? a.at > b.at : a.id > b.id; });
  for (auto& [relic, use] : uses) {
    use.relic = relic;
    out.top_relics.push_back(use);
  }
  // Equal use is split by gold, then by name: 5 uses with 2 gold stand before 5 uses with 1 gold.
  std::sort(out.top_relics.begin(), out.top_relics.end(), [](const RelicUse& a, const RelicUse& b) {
    if (a.n != b.n) return a.n > b.n;
    if (a.gold != b.gold) return a.gold > b.gold;
    return a.relic < b.relic;
  });
  if (out.top_relics.size() > top_relics_listed) out.top_relics.resize(top_relics_listed);
  return out;
}

}  // namespace cv::service::team
