/*
 * Creates the world feature's tables: stale marks, subscriptions, the log of what was sent, and
 * player reports with their flags. StaleStore reads and writes world_stale; the other tables refer
 * to users, and deleting a user cascades to their rows. SQLite carries out these cascades only on
 * connections with foreign keys switched on.
 */
#include "service/world/feature.hpp"

namespace cv::service::world {
namespace {

// The primary keys carry rules of their own. One row per module is what lets StaleStore keep the
// first mark with ON CONFLICT, and target is an empty string instead of NULL so that a kind
// without one still has a single row per user. A NULL pct passes its CHECK, as SQL refuses only a
// false result. A deleted report takes its flags with it.
constexpr Migration steps[] = {
    {1, R"sql(
      -- Modules an administrator marked stale: they answer their copy of that moment.
      CREATE TABLE world_stale (
        module    TEXT PRIMARY KEY,
        marked_at INTEGER NOT NULL  -- Unix ms
      ) WITHOUT ROWID;

      -- What each user wants to hear of; an empty target for kinds without one.
      CREATE TABLE world_subscriptions (
        user_id       INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        kind          TEXT NOT NULL,
        target        TEXT NOT NULL,
        enabled       INTEGER NOT NULL,
        lead_min      INTEGER,  -- minutes before the event; NULL for the kind's default
        notify_at_min INTEGER,  -- minute of the day of a daily reminder; NULL for none
        updated_at    INTEGER NOT NULL,  -- Unix ms
        PRIMARY KEY (user_id, kind, target)
      ) WITHOUT ROWID;

      -- The events each subscription was told of, so none is told twice.
      CREATE TABLE world_sent (
        user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        kind    TEXT NOT NULL,
        target  TEXT NOT NULL,
        event   TEXT NOT NULL,
        sent_at INTEGER NOT NULL,  -- Unix ms
        PRIMARY KEY (user_id, kind, target, event)
      ) WITHOUT ROWID;
      CREATE INDEX world_sent_age ON world_sent (sent_at);

      -- Players' reports of an adversary weapon's bonus in one vendor period.
      CREATE TABLE adversary_stock (
        id         INTEGER PRIMARY KEY,
        vendor     TEXT NOT NULL CHECK (vendor IN ('tenet', 'coda')),
        period     INTEGER NOT NULL,
        weapon_en  TEXT NOT NULL,
        elem       TEXT NOT NULL,
        pct        INTEGER CHECK (pct BETWEEN 1 AND 99),
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        updated_at INTEGER NOT NULL,  -- Unix ms
        UNIQUE (vendor, period, weapon_en)
      );

      -- One flag per user and report, with the user's note for the reviewers.
      CREATE TABLE adversary_flags (
        stock_id   INTEGER NOT NULL REFERENCES adversary_stock (id) ON DELETE CASCADE,
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        note       TEXT NOT NULL,
        created_at INTEGER NOT NULL,  -- Unix ms
        PRIMARY KEY (stock_id, user_id)
      ) WITHOUT ROWID;
    )sql"},
};

}  // namespace

FeatureSchema schema() {
  return {"world", steps};
}

}  // namespace cv::service::world
