/*
 * Reads and writes a user's inventory rows. A change loads one Holding per name, passes a copy to
 * the caller's rule, and saves the differences unless the rule refuses. InventoryStore::update
 * wraps this in its own transaction, while change_holdings runs inside one that the caller has
 * opened. A refusal travels as a successful result, apart from database errors.
 */
#include "service/inventory/inventory_store.hpp"

#include <tuple>

namespace cv::service::inventory {
namespace {

// The names a player may register: every relic reward and every market catalogue item, as the
// relic feature stores them.
constexpr std::string_view known_name_sql =
    "SELECT EXISTS (SELECT 1 FROM relic_rewards WHERE name = ?1)"
    " OR EXISTS (SELECT 1 FROM market_items WHERE json_extract(body, '$.name') = ?1)";

// A name without a row loads as quantity 0, which is how the rules recognise an item that is not
// held.
cv::result<Holding> load(Connection& conn, std::int64_t user_id, const std::string& name) {
  auto qty = conn.value<std::int64_t>("SELECT qty FROM inventory_items WHERE user_id = ? AND name = ?", user_id, name);
  if (!qty) return cv::fail(qty.error());
  auto known = conn.value<bool>(known_name_sql, name);
  if (!known) return cv::fail(known.error());
  return Holding{name, qty->value_or(0), known->value_or(false)};
}

cv::status save(Connection& conn, std::int64_t user_id, const Holding& before, const Holding& after, std::int64_t now) {
  // An unchanged quantity writes nothing, so updated_at and the item's place in the list stay as
  // they were.
  if (after.qty == before.qty) return cv::ok();
  // Zero has to be a delete, because the table's CHECK accepts only 1 to 999999.
  if (after.qty <= 0)
    return conn.exec("DELETE FROM inventory_items WHERE user_id = ? AND name = ?", user_id, after.name);
  return conn.exec(
      "INSERT INTO inventory_items (user_id, name, qty, updated_at) VALUES (?, ?, ?, ?)"
      " ON CONFLICT (user_id, name) DO UPDATE SET qty = excluded.qty, updated_at = excluded.updated_at",
      user_id, after.name, after.qty, now);
}

}  // namespace

cv::result<std::vector<Item>> InventoryStore::list(std::int64_t user_id) {
  auto rows = db_.with([&](Connection& conn) {
    // All rows written by one trade share the same updated_at, so the name settles their order.
    return conn.rows<std::tuple<std::string, std::int64_t>>(
        "SELECT name, qty FROM inventory_items WHERE user_id = ? ORDER BY updated_at DESC, name", user_id);
  });
  if (!rows) return cv::fail(rows.error());
  std::vector<Item> out;
  out.reserve(rows->size());
  for (auto& row : *rows) out.push_back(record_of<Item>(std::move(row)));
  return out;
}

// Old and new holdings are paired by index, so the change must not reorder or resize the vector.
// Names must be distinct, since a repeated one would be loaded twice from the same row and its
// second save could overwrite the first.
cv::result<Decision> change_holdings(Connection& conn, std::int64_t user_id, const std::vector<std::string>& names,
                                     std::int64_t now, const Change& change) {
  std::vector<Holding> before;
  for (const auto& name : names) {
    auto held = load(conn, user_id, name);
    if (!held) return cv::fail(held.error());
    before.push_back(std::move(*held));
  }
  Decision decision{std::nullopt, before};
  decision.refusal = change(decision.after);
  // A refusal leaves before the first save, so the surrounding transaction has nothing to write.
  if (decision.refusal) return decision;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Earlier names may already be written when a later save fails; the caller must pass this
    // error on to its transaction so that they are undone.
    if (auto saved = save(conn, user_id, before[i], decision.after[i], now); !saved) return cv::fail(saved.error());
  }
  return decision;
}

cv::result<Decision> InventoryStore::update(std::int64_t user_id, const std::vector<std::string>& names,
                                            std::int64_t now, const Change& change) {
  return db_.with([&](Connection& conn) -> cv::result<Decision> {
    // The transaction reports only a status, so the decision is carried out through this local and
    // returned only once the transaction has succeeded.
    Decision decision;
    auto done = conn.transaction([&]() -> cv::status {
      auto changed = change_holdings(conn, user_id, names, now, change);
      if (!changed) return cv::fail(changed.error());
      decision = std::move(*changed);
      return cv::ok();
    });
    if (!done) return cv::fail(done.error());
    return decision;
  });
}

}  // namespace cv::service::inventory
