/*
 * Holds the riven tables as two ordered migration steps: the first creates the listings, the
 * second adds the claim columns to them and creates the tables of deals and flakes. A listing is
 * declared to go with its seller, while the loss of a claimer only sets claimer_id to null. Deals
 * and flakes repeat the weapon, price and parties without foreign keys, so deleting a user or a
 * listing does not take them along. The index on status and matched_until fits the search for
 * claims whose deadline has passed.
 */
#include "service/riven/feature.hpp"

namespace cv::service::riven {
namespace {

// Recognition keeps nothing: the image and its lines live only as long as the request.
constexpr Migration steps[] = {
    {1, R"sql(
      -- Fixed-price riven listings: the traits are the snapshot taken when listed (a JSON list
      -- of {tag, zh, value, neg, spliced?}).
      CREATE TABLE riven_listings (
        id            TEXT PRIMARY KEY,  -- random UUID
        seller_id     INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        weapon_slug   TEXT NOT NULL,
        weapon_family TEXT NOT NULL,
        traits        TEXT NOT NULL,
        polarity      TEXT NOT NULL,
        rank          INTEGER NOT NULL,
        max_rank      INTEGER NOT NULL,
        rolls         INTEGER NOT NULL CHECK (rolls >= 0),
        price         INTEGER NOT NULL CHECK (price >= 1),
        status        TEXT NOT NULL DEFAULT 'open',
        created_at    INTEGER NOT NULL  -- Unix ms
      );
      CREATE INDEX riven_listings_by_family ON riven_listings (weapon_family, status);
      CREATE INDEX riven_listings_by_seller ON riven_listings (seller_id);
    )sql"},
    {2, R"sql(
      -- One claim at a time holds a listing; the buyer stays named once it is a deal.
      ALTER TABLE riven_listings ADD COLUMN claimer_id INTEGER REFERENCES users (id) ON DELETE SET NULL;
      ALTER TABLE riven_listings ADD COLUMN matched_at INTEGER;
      ALTER TABLE riven_listings ADD COLUMN matched_until INTEGER;  -- Unix ms: settles as a deal then
      CREATE INDEX riven_listings_by_claimer ON riven_listings (claimer_id);
      CREATE INDEX riven_listings_by_deadline ON riven_listings (status, matched_until);

      -- Deals and flakes keep what was traded, so they outlive the listing's later changes.
      CREATE TABLE riven_deals (
        id            INTEGER PRIMARY KEY,
        listing_id    TEXT NOT NULL,
        weapon_slug   TEXT NOT NULL,
        weapon_family TEXT NOT NULL,
        price         INTEGER NOT NULL,
        seller_id     INTEGER NOT NULL,
        buyer_id      INTEGER NOT NULL,
        matched_at    INTEGER NOT NULL,
        at            INTEGER NOT NULL
      );
      CREATE INDEX riven_deals_by_seller ON riven_deals (seller_id);
      CREATE INDEX riven_deals_by_buyer ON riven_deals (buyer_id);

      CREATE TABLE riven_flakes (
        id            INTEGER PRIMARY KEY,
        listing_id    TEXT NOT NULL,
        weapon_slug   TEXT NOT NULL,
        weapon_family TEXT NOT NULL,
        traits        TEXT NOT NULL,
        price         INTEGER NOT NULL,
        flaked_by     TEXT NOT NULL CHECK (flaked_by IN ('seller', 'claimer')),
        seller_id     INTEGER NOT NULL,
        taker_id      INTEGER NOT NULL,
        matched_at    INTEGER NOT NULL,
        at            INTEGER NOT NULL
      );
      CREATE INDEX riven_flakes_by_seller ON riven_flakes (seller_id);
      CREATE INDEX riven_flakes_by_taker ON riven_flakes (taker_id);
    )sql"},
};

}  // namespace

// The steps have static storage, so the schema may refer to them after this returns. A further
// change to the tables goes in as a new numbered step, as step 2 does with ALTER TABLE, because
// CREATE TABLE fails on a table that exists.
FeatureSchema schema() {
  return {"riven", steps};
}

}  // namespace cv::service::riven
