/*
 * Supplies the SQL that creates the social feature's SQLite tables and then extends them, as
 * numbered steps handed out by one function. Each table has rows tied to users by ON DELETE
 * CASCADE, so deleting a user clears them. A second layer hangs off other parents: deleting a
 * friendship drops what each side kept for it, deleting a group only empties group_id there, and
 * deleting a room drops its knocks. These actions run only on connections where SQLite enforces
 * foreign keys. The users and rooms tables have to exist by the time rows are written.
 */
#include "service/social/feature.hpp"

namespace cv::service::social {
namespace {

// Step 2 alters the reports table that step 1 creates, so the order matters; step 1 has no IF NOT
// EXISTS, so running it twice fails. friendships_pair indexes the smaller and the larger id: a
// request from 7 to 3 and one from 3 to 7 both give (3, 7), so the second insert is rejected
// whichever side sends it. reports holds friendship_id, chat_message_id and room_id without
// foreign keys, so a report outlives the friendship or room it names. The columns of step 2 are
// NULL in existing rows, as SQLite requires of an added REFERENCES column while foreign keys are
// enforced.
constexpr Migration steps[] = {
    {1, R"sql(
      -- One row per pair of users: a request while accepted_at is NULL, a friendship after.
      CREATE TABLE friendships (
        id           TEXT PRIMARY KEY,  -- a UUID in lower-case text
        requester_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        addressee_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        created_at   INTEGER NOT NULL,  -- Unix ms, as every time here
        accepted_at  INTEGER,
        CHECK (requester_id <> addressee_id)
      ) WITHOUT ROWID;
      CREATE UNIQUE INDEX friendships_pair
        ON friendships (min(requester_id, addressee_id), max(requester_id, addressee_id));
      CREATE INDEX friendships_by_requester ON friendships (requester_id);
      CREATE INDEX friendships_by_addressee ON friendships (addressee_id);

      CREATE TABLE friend_groups (
        id      INTEGER PRIMARY KEY,
        user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        name    TEXT NOT NULL,
        sort    INTEGER NOT NULL
      );
      CREATE INDEX friend_groups_by_user ON friend_groups (user_id, sort);

      -- What each side of a friendship keeps for itself.
      CREATE TABLE friend_sides (
        friendship_id TEXT NOT NULL REFERENCES friendships (id) ON DELETE CASCADE,
        user_id       INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        group_id      INTEGER REFERENCES friend_groups (id) ON DELETE SET NULL,
        watching      INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (friendship_id, user_id)
      ) WITHOUT ROWID;

      -- Messages belong to the pair, not to one friendship: removing a friend keeps them.
      CREATE TABLE direct_messages (
        id         INTEGER PRIMARY KEY,
        user_low   INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        user_high  INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        sender_id  INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        body       TEXT NOT NULL,  -- kept after a recall for moderators, never sent again
        created_at INTEGER NOT NULL,
        read_at    INTEGER,
        recalled   INTEGER NOT NULL DEFAULT 0
      );
      CREATE INDEX direct_messages_by_pair ON direct_messages (user_low, user_high, id);

      -- Messages up to through_id are gone from this user's view of the conversation.
      CREATE TABLE conversation_clears (
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        peer_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        through_id INTEGER NOT NULL,
        PRIMARY KEY (user_id, peer_id)
      ) WITHOUT ROWID;

      CREATE TABLE social_profiles (
        user_id   INTEGER PRIMARY KEY REFERENCES users (id) ON DELETE CASCADE,
        lfg       INTEGER NOT NULL DEFAULT 0,
        lfg_note  TEXT NOT NULL DEFAULT '',
        signature TEXT NOT NULL DEFAULT '',
        ingame    INTEGER NOT NULL DEFAULT 0,
        last_seen INTEGER
      );

      -- A category without a row is on.
      CREATE TABLE notification_prefs (
        user_id  INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        category TEXT NOT NULL,
        enabled  INTEGER NOT NULL,
        PRIMARY KEY (user_id, category)
      ) WITHOUT ROWID;

      -- Players waiting at the door of a password room for its host.
      CREATE TABLE room_knocks (
        room_id    INTEGER NOT NULL REFERENCES rooms (id) ON DELETE CASCADE,
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        created_at INTEGER NOT NULL,
        PRIMARY KEY (room_id, user_id)
      ) WITHOUT ROWID;

      CREATE TABLE reports (
        id              INTEGER PRIMARY KEY,
        reporter_id     INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        target_id       INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        category        TEXT NOT NULL,
        detail          TEXT NOT NULL,
        status          TEXT NOT NULL DEFAULT 'pending',
        friendship_id   TEXT,     -- a chat report: the conversation, and the quoted message
        chat_message_id INTEGER,
        room_id         INTEGER,  -- a room report
        build_code      TEXT,
        created_at      INTEGER NOT NULL
      );
      CREATE INDEX reports_by_target ON reports (target_id, status);
    )sql"},
    // Who decided a report, and when (Unix ms).
    {2, R"sql(
      ALTER TABLE reports ADD COLUMN decided_at INTEGER;
      ALTER TABLE reports ADD COLUMN decided_by INTEGER REFERENCES users (id) ON DELETE SET NULL;
    )sql"},
};

}  // namespace

// Hands out the steps under the feature's name. The array is a constant with static storage, so it
// stays valid for the whole run, even where the result merely refers to it.
FeatureSchema schema() {
  return {"social", steps};
}

}  // namespace cv::service::social
