/*
 * Defines the relic feature's tables as numbered SQL steps and hands them over under the feature's
 * name. The stores rely on the constraints declared here: their upserts and replacements resolve
 * conflicts on these primary keys.
 */
#include "service/relics/feature.hpp"

namespace cv::service::relics {
namespace {

// Step 2 adds its table separately and leaves step 1 as it was; a later change belongs in a new
// step too, since a migration that has been applied is not normally run again. The check id = 1,
// together with INSERT OR REPLACE, keeps the seed stamp and the edit record at one row each. Item
// positions are unique, so market_items must be emptied before a seed is numbered from 0 again.
// Adding a forced quote state means widening the CHECK on status, which rejects other words.
constexpr Migration steps[] = {
    {1, R"sql(
      -- Which seed the relic tables hold, and when it was loaded: one row at most.
      CREATE TABLE relic_seed (
        id        INTEGER PRIMARY KEY CHECK (id = 1),
        version   TEXT NOT NULL,
        loaded_at TEXT NOT NULL
      );

      -- The drop table in seed order (the id is the order).
      CREATE TABLE relics (
        id   INTEGER PRIMARY KEY,
        name TEXT NOT NULL UNIQUE,
        tier TEXT NOT NULL,
        code TEXT NOT NULL
      );
      CREATE TABLE relic_rewards (
        relic_id    INTEGER NOT NULL REFERENCES relics (id) ON DELETE CASCADE,
        position    INTEGER NOT NULL,
        name        TEXT NOT NULL,
        name_en     TEXT NOT NULL,
        market_slug TEXT NOT NULL,
        ducats      INTEGER NOT NULL,
        rarity      TEXT NOT NULL,
        chances     TEXT NOT NULL,  -- JSON object: refinement word -> probability
        PRIMARY KEY (relic_id, position)
      ) WITHOUT ROWID;

      -- The market catalogue; each item kept as the catalogue answers it.
      CREATE TABLE market_items (
        slug     TEXT PRIMARY KEY,
        position INTEGER NOT NULL UNIQUE,
        ducats   INTEGER NOT NULL,
        body     TEXT NOT NULL
      ) WITHOUT ROWID;

      -- Players' nicknames for items, replacing the pages' built-in table when there are any.
      CREATE TABLE relic_aliases (
        alias  TEXT PRIMARY KEY,
        target TEXT NOT NULL
      ) WITHOUT ROWID;

      -- Quote states an administrator forces on a slug, so that the pages' handling of a
      -- market that lags or fails can be seen and tested.
      CREATE TABLE market_quote_states (
        slug   TEXT PRIMARY KEY,
        status TEXT NOT NULL CHECK (status IN ('refreshing', 'stale', 'error'))
      ) WITHOUT ROWID;

      -- Each user's relic-page settings, one JSON value per key.
      CREATE TABLE profile_settings (
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        key        TEXT NOT NULL,
        value      TEXT NOT NULL,
        updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
        PRIMARY KEY (user_id, key)
      ) WITHOUT ROWID;
    )sql"},
    {2, R"sql(
      -- When staff last wrote the nickname dictionary: from then on it is theirs, and a new seed
      -- no longer replaces it. One row at most.
      CREATE TABLE relic_alias_edits (
        id        INTEGER PRIMARY KEY CHECK (id = 1),
        edited_at INTEGER NOT NULL  -- Unix ms
      );
    )sql"},
};

}  // namespace

// The steps have static storage, so they outlive this call however the returned schema refers to
// them.
FeatureSchema schema() {
  return {"relics", steps};
}

}  // namespace cv::service::relics
