/*
 * Writes settled rounds to the database and reads them back as one user's records, with that
 * user's picks attached. Changes follow one path: load the record, alter a copy through the rules,
 * then save the difference, all in one transaction. Stocking takes the same path and adds the
 * items to the inventory in that transaction. record_round stands apart: it works on the
 * connection it is given, and its drop rows decide who later sees the round.
 */
#include "service/team/history_store.hpp"

#include <algorithm>
#include <map>

#include "service/inventory/inventory_rules.hpp"
#include "service/inventory/inventory_store.hpp"
#include "service/team/history_rules.hpp"

namespace cv::service::team {
namespace {

// The rarity of the drop among the rewards of the member's relic.
constexpr std::string_view tier_sql =
    "SELECT w.rarity FROM relic_rewards w JOIN relics r ON r.id = w.relic_id WHERE r.name = ? AND w.name = ? LIMIT 1";

// Every drop of the rounds the user took part in; ?2 names one room, or 0 for all.
constexpr std::string_view drops_sql =
    "SELECT r.id, r.room_id, rm.name, r.round_number, r.finished_at, d.slot, d.user_id, d.name, d.relic, d.refinement,"
    " d.drop_name, d.tier FROM room_rounds r JOIN rooms rm ON rm.id = r.room_id JOIN round_drops d ON d.round_id = r.id"
    " WHERE r.id IN (SELECT round_id FROM round_drops WHERE user_id = ?1) AND (?2 = 0 OR r.room_id = ?2)"
    " ORDER BY r.room_id DESC, r.round_number DESC, d.slot";

// Whether a pick is stocked is not stored as a flag of its own; a stocked_at that is not null
// means yes.
constexpr std::string_view selections_sql =
    "SELECT r.room_id, s.round_id, r.round_number, s.slot, s.item_name, s.stocked_at IS NOT NULL"
    " FROM drop_selections s JOIN room_rounds r ON r.id = s.round_id"
    " WHERE s.user_id = ?1 AND (?2 = 0 OR r.room_id = ?2) ORDER BY r.room_id, r.round_number, s.slot";

struct DropRow {
  std::int64_t room_id;
  std::string room_name;
  PlayedRound round;  // with this one drop
};

// The column numbers are positions in the select list of drops_sql, so a column added or moved
// there has to be followed here.
DropRow read_drop(const Statement& row) {
  RoundDrop drop{row.column<int>(5), row.column<std::int64_t>(6), row.text(7), row.text(8), row.text(9), row.text(10),
                 row.text(11)};
  PlayedRound round{row.column<std::int64_t>(0), row.column<int>(3), row.column<std::int64_t>(4), {std::move(drop)}};
  return {row.column<std::int64_t>(1), row.text(2), std::move(round)};
}

std::pair<std::int64_t, Selection> read_selection(const Statement& row) {
  return {row.column<std::int64_t>(0), Selection{row.column<std::int64_t>(1), row.column<int>(2), row.column<int>(3),
                                                 row.text(4), row.column<bool>(5)}};
}

// The user's records, newest room first; `room_id` 0 reads every room.
cv::result<std::vector<RoomRecord>> load_records(Connection& conn, std::int64_t user_id, std::int64_t room_id) {
  // Each row is one drop, already wrapped in its round. Two rounds with four drops each arrive as
  // eight rows and leave as one record with two rounds of four.
  auto drops = conn.mapped(drops_sql, read_drop, user_id, room_id);
  if (!drops) return cv::fail(drops.error());
  std::vector<RoomRecord> records;
  std::map<std::int64_t, std::size_t> index;
  for (auto& row : *drops) {
    // Maps the room to the place its record is about to take, so the size must be read before the
    // push. `fresh` is false for a room already seen, and its existing record is used.
    auto [at, fresh] = index.try_emplace(row.room_id, records.size());
    if (fresh) records.push_back({row.room_id, row.room_name, user_id, {}, {}});
    auto& rounds = records[at->second].rounds;
    // Comparing with the last round is enough because the query sorts by room and round number, so
    // the drops of one round come one after another.
    if (rounds.empty() || rounds.back().id != row.round.id) {
      rounds.push_back(std::move(row.round));
    } else {
      rounds.back().drops.push_back(std::move(row.round.drops.front()));
    }
  }
  auto selections = conn.mapped(selections_sql, read_selection, user_id, room_id);
  if (!selections) return cv::fail(selections.error());
  for (auto& [room, selection] : *selections) {
    // A pick whose room produced no record is left out, as there are no rounds to show it with.
    if (auto at = index.find(room); at != index.end()) records[at->second].selections.push_back(std::move(selection));
  }
  return records;
}

cv::result<RoomRecord> load_record(Connection& conn, std::int64_t room_id, std::int64_t user_id) {
  auto records = load_records(conn, user_id, room_id);
  if (!records) return cv::fail(records.error());
  // A room without rounds for this user gives an empty record with no name, not an error. Callers
  // tell it apart by its empty `rounds`.
  if (records->empty()) return RoomRecord{room_id, "", user_id, {}, {}};
  return std::move(records->front());
}

bool same_drop(const Selection& a, const Selection& b) {
  return a.round_id == b.round_id && a.slot == b.slot;
}

// Writes just the difference between the two records: picks gone from `after` are deleted, then
// new ones and those whose stocked state changed are written. It must run in the transaction that
// read `before`, or the difference could be taken against stale rows.
cv::status save_selections(Connection& conn, std::int64_t user_id, const RoomRecord& before, const RoomRecord& after,
                           std::int64_t now) {
  for (const auto& old : before.selections) {
    bool kept = std::any_of(after.selections.begin(), after.selections.end(),
                            [&](const Selection& s) { return same_drop(s, old); });
    if (kept) continue;
    auto gone = conn.exec("DELETE FROM drop_selections WHERE user_id = ? AND round_id = ? AND slot = ?", user_id,
                          old.round_id, old.slot);
    if (!gone) return gone;
  }
  for (const auto& s : after.selections) {
    auto old = std::find_if(before.selections.begin(), before.selections.end(),
                            [&](const Selection& b) { return same_drop(b, s); });
    // Skipping unchanged picks also keeps the time at which earlier ones were stocked; writing
    // them again would move it to `now`. A change of item name alone is not noticed.
    if (old != before.selections.end() && old->stocked == s.stocked) continue;
    auto written = conn.exec(
        "INSERT INTO drop_selections (user_id, round_id, slot, item_name, stocked_at) VALUES (?, ?, ?, ?, ?)"
        " ON CONFLICT (user_id, round_id, slot) DO UPDATE SET stocked_at = excluded.stocked_at",
        user_id, s.round_id, s.slot, s.item_name, s.stocked ? std::optional<std::int64_t>(now) : std::nullopt);
    if (!written) return written;
  }
  return cv::ok();
}

// Adds the stocked items to the user's inventory under the inventory's own rules.
cv::result<Verdict> add_to_inventory(Connection& conn, std::int64_t user_id,
                                     const std::map<std::string, std::int64_t>& items, std::int64_t now) {
  std::vector<std::string> names;
  for (const auto& [name, count] : items) names.push_back(name);
  // The first holding that refuses its increase ends the loop, and that refusal is handed on to
  // the caller.
  auto added = inventory::change_holdings(conn, user_id, names, now, [&](std::vector<inventory::Holding>& held) {
    for (auto& holding : held) {
      if (auto refused = inventory::adjust(holding, items.at(holding.name))) return refused;
    }
    return Verdict{};
  });
  if (!added) return cv::fail(added.error());
  return added->refusal;
}

}  // namespace

// Opens no transaction itself, so the round and its drops are stored as one unit only if the
// caller has one open on this connection.
cv::status record_round(Connection& conn, const RoomSnapshot& settled) {
  const Room& room = settled.room;
  auto added = conn.exec("INSERT INTO room_rounds (room_id, round_number, finished_at) VALUES (?, ?, ?)", room.id,
                         room.round_number, room.round_finished_at.value_or(0));
  if (!added) return added;
  // Taken before the drops are inserted, since those inserts would replace it with ids of their
  // own.
  std::int64_t round_id = conn.last_insert_id();
  for (const auto& m : settled.members) {
    // A member without a relic gets no row, and so does not have this round in their history.
    if (m.relic.empty()) continue;
    // The tier is looked up now and stored with the drop, so later changes to the relic tables do
    // not alter old rounds. No match is stored as an empty tier.
    auto tier = conn.value<std::string>(tier_sql, m.relic, m.drop_name);
    if (!tier) return cv::fail(tier.error());
    auto kept = conn.exec(
        "INSERT INTO round_drops (round_id, slot, user_id, name, relic, refinement, drop_name, tier)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        round_id, m.slot, m.user_id, m.name, m.relic, m.refinement.empty() ? std::string("完整") : m.refinement,
        m.drop_name, tier->value_or(""));
    if (!kept) return kept;
  }
  return cv::ok();
}

cv::result<RoomRecord> HistoryStore::load(std::int64_t room_id, std::int64_t user_id) {
  return db_.with([&](Connection& conn) { return load_record(conn, room_id, user_id); });
}

cv::result<std::vector<RoomRecord>> HistoryStore::all(std::int64_t user_id) {
  return db_.with([&](Connection& conn) { return load_records(conn, user_id, 0); });
}

// `change` works on a copy, so `before` stays as the base for the difference. On a refusal the
// transaction ends without a save, and `after` should not be taken as the stored state.
cv::result<HistoryDecision> HistoryStore::update(std::int64_t room_id, std::int64_t user_id, std::int64_t now,
                                                 const Change& change) {
  HistoryDecision decision;
  auto done = db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      auto before = load_record(conn, room_id, user_id);
      if (!before) return cv::fail(before.error());
      decision.after = *before;
      decision.refusal = change(decision.after);
      if (decision.refusal) return cv::ok();
      return save_selections(conn, user_id, *before, decision.after, now);
    });
  });
  if (!done) return cv::fail(done.error());
  return decision;
}

// The inventory is asked before the picks are saved as stocked, because it may refuse; the picks
// then stay open. One transaction covers both, so that items are not added while their picks
// remain open to be stocked again.
cv::result<StockOutcome> HistoryStore::stock(std::int64_t room_id, std::int64_t user_id, std::int64_t now) {
  StockOutcome outcome;
  auto done = db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      auto before = load_record(conn, room_id, user_id);
      if (!before) return cv::fail(before.error());
      RoomRecord after = *before;
      auto items = stock_selections(after);
      // With nothing open, the inventory is not touched and the count stays 0.
      if (items.empty()) return cv::ok();
      auto refused = add_to_inventory(conn, user_id, items, now);
      if (!refused) return cv::fail(refused.error());
      // The assignment is meant: it stores the verdict in the outcome and tests whether it holds a
      // refusal.
      if ((outcome.refusal = *refused)) return cv::ok();
      // Counts pieces, not names: two of one item and one of another make 3.
      for (const auto& [name, count] : items) outcome.count += static_cast<int>(count);
      return save_selections(conn, user_id, *before, after, now);
    });
  });
  if (!done) return cv::fail(done.error());
  return outcome;
}

}  // namespace cv::service::team
