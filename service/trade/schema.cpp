/*
 * Defines the tables of the trade feature as a numbered migration step. Orders hold the units
 * still on offer, claims hold units set aside from them, and a finished claim is recorded as a
 * deal or a flake. Orders and claims are declared to go when their user is deleted. Deals and
 * flakes copy the slug, direction and quantity and have no foreign keys, so this history does not
 * depend on the order row.
 */
#include "service/trade/feature.hpp"

namespace cv::service::trade {
namespace {

// An order of 5 with a claim of 2 stands as qty 3 plus a claim row of 2, which is why an order may
// reach 0 while a claim needs at least 1. Being public takes two columns together: visible must be
// 1 and public_at must have passed. The slug and owner indexes include status because the
// statistics and profile queries filter on both. The statements have no IF NOT EXISTS and fail if
// run again on the same database, so a later table change needs a step of its own.
constexpr Migration steps[] = {
    {1, R"sql(
      -- An order's `qty` is what is still available; claimed units live in trade_claims until
      -- they are confirmed (a deal), released (a flake) or settled at their deadline (a deal).
      CREATE TABLE trade_orders (
        id           INTEGER PRIMARY KEY,
        owner_id     INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        slug         TEXT NOT NULL,
        direction    TEXT NOT NULL CHECK (direction IN ('sell', 'buy')),
        qty          INTEGER NOT NULL CHECK (qty BETWEEN 0 AND 99),
        terms        TEXT NOT NULL,  -- JSON {plat, items, base?}
        plat_eq      REAL,
        visible      INTEGER NOT NULL,
        public_at    INTEGER NOT NULL,  -- Unix ms: pending before it
        announced    INTEGER NOT NULL DEFAULT 0,
        subject_rank INTEGER,
        status       TEXT NOT NULL CHECK (status IN ('open', 'matched', 'done', 'withdrawn')),
        created_at   INTEGER NOT NULL
      );
      CREATE INDEX trade_orders_by_slug ON trade_orders (slug, status);
      CREATE INDEX trade_orders_by_owner ON trade_orders (owner_id, status);

      CREATE TABLE trade_claims (
        id            INTEGER PRIMARY KEY,
        order_id      INTEGER NOT NULL REFERENCES trade_orders (id) ON DELETE CASCADE,
        taker_id      INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        qty           INTEGER NOT NULL CHECK (qty BETWEEN 1 AND 99),
        opt           TEXT,
        matched_at    INTEGER NOT NULL,
        matched_until INTEGER NOT NULL
      );
      CREATE INDEX trade_claims_by_order ON trade_claims (order_id);
      CREATE INDEX trade_claims_by_deadline ON trade_claims (matched_until);

      CREATE TABLE trade_deals (
        id         INTEGER PRIMARY KEY,
        order_id   INTEGER NOT NULL,
        slug       TEXT NOT NULL,
        direction  TEXT NOT NULL,
        qty        INTEGER NOT NULL,
        rank       INTEGER,
        unit_eq    REAL NOT NULL,
        plat_eq    REAL NOT NULL,
        mixed      INTEGER NOT NULL,
        pkg_items  TEXT NOT NULL,  -- JSON list of {slug, qty, rank}
        owner_id   INTEGER NOT NULL,
        taker_id   INTEGER NOT NULL,
        matched_at INTEGER NOT NULL,
        at         INTEGER NOT NULL
      );
      CREATE INDEX trade_deals_by_slug ON trade_deals (slug, at);

      CREATE TABLE trade_flakes (
        id         INTEGER PRIMARY KEY,
        order_id   INTEGER NOT NULL,
        slug       TEXT NOT NULL,
        direction  TEXT NOT NULL,
        qty        INTEGER NOT NULL,
        opt        TEXT,
        owner_id   INTEGER NOT NULL,
        taker_id   INTEGER NOT NULL,
        matched_at INTEGER NOT NULL,
        at         INTEGER NOT NULL
      );
    )sql"},
};

}  // namespace

// The steps have static storage, so the returned schema may go on referring to them.
FeatureSchema schema() {
  return {"trade", steps};
}

}  // namespace cv::service::trade
