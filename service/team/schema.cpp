/*
 * Holds the team feature's tables as numbered SQL migrations, handed out by schema(). Rooms are
 * the centre: members, messages, settled rounds and ratings point at a room, and drops and picks
 * point at a round. These rows go with the room by cascade when its row is deleted, but closing a
 * room only fills closed_at, so its records stay. The users table is referenced but not created
 * here. Steps build on earlier ones: step 4 rewrites the table of step 1, and step 5 needs the
 * rooms of step 2. SQLite runs the cascades only while foreign keys are enforced.
 */
#include "service/team/feature.hpp"

namespace cv::service::team {
namespace {

// Step 2's partial index lets closed rooms share a code, say "ABC123", with one open room, but
// refuses a second open one. host_user_id has no cascade, so a user who hosts even a closed room
// can't be deleted while foreign keys are enforced. Step 4 subtracts 2440587.5, the Julian day of
// 1970-01-01T00:00Z, and multiplies days by 86400000: midnight of 2 January 1970 gives 1 day, or
// 86400000 ms. round comes before CAST, which would cut 86399999.9 down to 86399999. From then on
// created_at defaults to 0, not to the current time, so inserts must supply it.
constexpr Migration steps[] = {
    {1, R"sql(
      CREATE TABLE notifications (
        id         INTEGER PRIMARY KEY,
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        kind       TEXT NOT NULL DEFAULT 'general',
        title      TEXT NOT NULL,
        body       TEXT NOT NULL DEFAULT '',
        link       TEXT NOT NULL DEFAULT '',
        data       TEXT NOT NULL DEFAULT '{}',  -- a JSON object: action, code, userId, name
        is_read    INTEGER NOT NULL DEFAULT 0,
        created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
      );
      CREATE INDEX notifications_by_user ON notifications (user_id, id);
    )sql"},
    {2, R"sql(
      -- Closed rooms stay for their records; an open room's code is unique among open rooms.
      CREATE TABLE rooms (
        id                INTEGER PRIMARY KEY AUTOINCREMENT,
        code              TEXT NOT NULL,
        name              TEXT NOT NULL,
        kind              TEXT NOT NULL,
        era               TEXT NOT NULL,
        host_user_id      INTEGER NOT NULL REFERENCES users (id),
        max_members       INTEGER NOT NULL,
        round_state       TEXT NOT NULL DEFAULT 'idle',
        round_number      INTEGER NOT NULL DEFAULT 0,
        round_started_at  INTEGER,  -- Unix ms, as every time of a room
        round_finished_at INTEGER,
        created_at        INTEGER NOT NULL,
        recommend_mode    TEXT NOT NULL DEFAULT 'platinum',
        required_roles    TEXT NOT NULL DEFAULT '[]',  -- a JSON array of texts by seat
        chat_muted_all    INTEGER NOT NULL DEFAULT 0,
        is_public         INTEGER NOT NULL DEFAULT 1,
        join_locked       INTEGER NOT NULL DEFAULT 0,
        friend_bypass     INTEGER NOT NULL DEFAULT 0,
        password_hash     TEXT,
        version           INTEGER NOT NULL DEFAULT 0,
        closed_at         INTEGER
      );
      CREATE UNIQUE INDEX rooms_open_code ON rooms (code) WHERE closed_at IS NULL;
      CREATE INDEX rooms_open_public ON rooms (is_public, id) WHERE closed_at IS NULL;

      -- A user sits in at most one room.
      CREATE TABLE room_members (
        room_id      INTEGER NOT NULL REFERENCES rooms (id) ON DELETE CASCADE,
        user_id      INTEGER NOT NULL UNIQUE REFERENCES users (id) ON DELETE CASCADE,
        slot         INTEGER NOT NULL,
        relic        TEXT NOT NULL DEFAULT '',
        refinement   TEXT NOT NULL DEFAULT '',
        drop_name    TEXT NOT NULL DEFAULT '',
        role         TEXT NOT NULL DEFAULT '',
        chat_muted   INTEGER NOT NULL DEFAULT 0,
        last_seen_at INTEGER NOT NULL,
        ingame       INTEGER NOT NULL DEFAULT 0,
        visible      INTEGER NOT NULL DEFAULT 1,
        gone         INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (room_id, user_id),
        UNIQUE (room_id, slot)
      ) WITHOUT ROWID;

      CREATE TABLE room_messages (
        id         INTEGER PRIMARY KEY,
        room_id    INTEGER NOT NULL REFERENCES rooms (id) ON DELETE CASCADE,
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        body       TEXT NOT NULL,
        created_at INTEGER NOT NULL
      );
      CREATE INDEX room_messages_by_room ON room_messages (room_id, created_at, id);
    )sql"},
    {3, R"sql(
      CREATE TABLE user_blocks (
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        target_id  INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        created_at INTEGER NOT NULL,  -- Unix ms
        PRIMARY KEY (user_id, target_id)
      ) WITHOUT ROWID;
    )sql"},
    // Every time the service keeps is Unix milliseconds, as the clock reads it.
    {4, R"sql(
      ALTER TABLE notifications ADD COLUMN created_ms INTEGER NOT NULL DEFAULT 0;
      UPDATE notifications SET created_ms = CAST(round((julianday(created_at) - 2440587.5) * 86400000) AS INTEGER);
      ALTER TABLE notifications DROP COLUMN created_at;
      ALTER TABLE notifications RENAME COLUMN created_ms TO created_at;
    )sql"},
    // Settled rounds of rooms with rounds, each member's drop, and each user's picks among them.
    {5, R"sql(
      CREATE TABLE room_rounds (
        id           INTEGER PRIMARY KEY,
        room_id      INTEGER NOT NULL REFERENCES rooms (id) ON DELETE CASCADE,
        round_number INTEGER NOT NULL,
        finished_at  INTEGER NOT NULL,  -- Unix ms
        UNIQUE (room_id, round_number)
      );
      CREATE TABLE round_drops (
        round_id   INTEGER NOT NULL REFERENCES room_rounds (id) ON DELETE CASCADE,
        slot       INTEGER NOT NULL,
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        name       TEXT NOT NULL,  -- the member's name when the round settled
        relic      TEXT NOT NULL,
        refinement TEXT NOT NULL,
        drop_name  TEXT NOT NULL,
        tier       TEXT NOT NULL,
        PRIMARY KEY (round_id, slot)
      ) WITHOUT ROWID;
      CREATE INDEX round_drops_by_user ON round_drops (user_id, round_id);
      CREATE TABLE drop_selections (
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        round_id   INTEGER NOT NULL REFERENCES room_rounds (id) ON DELETE CASCADE,
        slot       INTEGER NOT NULL,
        item_name  TEXT NOT NULL,
        stocked_at INTEGER,  -- Unix ms; empty while only picked
        PRIMARY KEY (user_id, round_id, slot)
      ) WITHOUT ROWID;
    )sql"},
    // One rating a day from one player to another; `day` counts whole UTC days since 1970.
    {6, R"sql(
      CREATE TABLE room_ratings (
        rater_id   INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        rated_id   INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        day        INTEGER NOT NULL,
        room_id    INTEGER NOT NULL REFERENCES rooms (id) ON DELETE CASCADE,
        score      INTEGER NOT NULL CHECK (score IN (1, -1)),
        created_at INTEGER NOT NULL,  -- Unix ms
        PRIMARY KEY (rater_id, rated_id, day)
      ) WITHOUT ROWID;
    )sql"},
};

}  // namespace

// Pairs the steps with the feature's name. The array has static storage, so it outlives any caller
// that keeps a view of it. A database that has already run a step holds that step's tables as they
// were then, so a change of shape belongs in a new, higher-numbered step, the way step 4 changes a
// column of step 1. The rating key in step 6 leaves out room_id: meeting the same player in two
// rooms on one day still allows one rating.
FeatureSchema schema() {
  return {"team", steps};
}

}  // namespace cv::service::team
