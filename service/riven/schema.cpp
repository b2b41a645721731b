#include "service/riven/feature.hpp"

namespace cv::service::riven {
namespace {

// Recognition keeps nothing: the image and its lines live only as long as the request.
constexpr Migration steps[] = {
    {1, R"sql(
      -- Fixed-price riven listings: the traits are the snapshot taken when listed (a JSON list
      -- of {tag, zh, value, neg, spliced?}). The market adds its claims to this table.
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
};

}  // namespace

FeatureSchema schema() {
  return {"riven", steps};
}

}  // namespace cv::service::riven
