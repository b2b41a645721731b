/*
 * Defines the account tables as numbered steps, each written against what the steps before it left
 * behind; the present shape is the sum of them all. Sessions, live codes and guess counts hang off
 * a user and are declared to go when that user is deleted. User names and addresses compare
 * without regard to ASCII case, so two spellings of one address cannot become two accounts. Codes
 * and guess counts are keyed by user and purpose together, which allows one row per pair, and a
 * guess count outlives the code it was made against.
 */
#include "service/account/feature.hpp"

namespace cv::service::account {
namespace {

// Order is part of the meaning. Step 2 turns seconds into milliseconds (1700000000 becomes
// 1700000000000), so running it twice would spoil the times, and step 4 copies created_at into
// last_seen_at after that change. Step 4 also adds public_id without constraints, because SQLite
// cannot add a UNIQUE column to a table; it fills old rows with 64 random hex digits, then builds
// the unique index. Step 5 copies both tables because SQLite cannot alter a CHECK in place; a
// further purpose would need the same treatment, in both tables.
constexpr Migration steps[] = {
    {1, R"sql(
      CREATE TABLE users (
        id             INTEGER PRIMARY KEY AUTOINCREMENT,  -- never reused: it is also the UID shown
        username       TEXT NOT NULL UNIQUE COLLATE NOCASE,
        name           TEXT NOT NULL,
        email          TEXT NOT NULL UNIQUE COLLATE NOCASE,
        password_hash  TEXT NOT NULL,
        email_verified INTEGER NOT NULL DEFAULT 0,
        role           TEXT NOT NULL DEFAULT 'user',
        manual_status  TEXT NOT NULL DEFAULT 'online',
        created_at     TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
      );

      -- Only the digest of a session token is kept.
      CREATE TABLE sessions (
        id         INTEGER PRIMARY KEY,
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        token_hash TEXT NOT NULL UNIQUE,
        created_at INTEGER NOT NULL,  -- Unix seconds
        expires_at INTEGER NOT NULL
      );
      CREATE INDEX sessions_by_user ON sessions (user_id);

      -- The one live code per user and purpose; a new code replaces the old one.
      CREATE TABLE email_codes (
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        purpose    TEXT NOT NULL CHECK (purpose IN ('verify', 'reset')),
        code_hash  TEXT NOT NULL,
        expires_at INTEGER NOT NULL,  -- Unix seconds
        attempts   INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (user_id, purpose)
      ) WITHOUT ROWID;
    )sql"},
    // Every time the service keeps is Unix milliseconds, as the clock reads it.
    {2, R"sql(
      UPDATE sessions SET created_at = created_at * 1000, expires_at = expires_at * 1000;
      UPDATE email_codes SET expires_at = expires_at * 1000;
    )sql"},
    // Wrong guesses per account and purpose across codes: a new code does not reset them.
    {3, R"sql(
      CREATE TABLE code_guesses (
        user_id      INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        purpose      TEXT NOT NULL CHECK (purpose IN ('verify', 'reset')),
        window_start INTEGER NOT NULL,  -- Unix ms
        wrong        INTEGER NOT NULL,
        PRIMARY KEY (user_id, purpose)
      ) WITHOUT ROWID;
    )sql"},
    // The owner's list of their sessions: a public id apart from the token, the device and
    // address a session started from, and when it was last used.
    {4, R"sql(
      ALTER TABLE sessions ADD COLUMN public_id TEXT;
      ALTER TABLE sessions ADD COLUMN device TEXT NOT NULL DEFAULT '';
      ALTER TABLE sessions ADD COLUMN address TEXT NOT NULL DEFAULT '';
      ALTER TABLE sessions ADD COLUMN last_seen_at INTEGER NOT NULL DEFAULT 0;  -- Unix ms
      UPDATE sessions SET public_id = lower(hex(randomblob(32))), last_seen_at = created_at;
      CREATE UNIQUE INDEX sessions_by_public_id ON sessions (public_id);
    )sql"},
    // Codes for a signed-in password change, apart from the reset codes of the sign-in page.
    {5, R"sql(
      CREATE TABLE email_codes_5 (
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        purpose    TEXT NOT NULL CHECK (purpose IN ('verify', 'reset', 'change')),
        code_hash  TEXT NOT NULL,
        expires_at INTEGER NOT NULL,  -- Unix ms
        attempts   INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (user_id, purpose)
      ) WITHOUT ROWID;
      INSERT INTO email_codes_5 SELECT user_id, purpose, code_hash, expires_at, attempts FROM email_codes;
      DROP TABLE email_codes;
      ALTER TABLE email_codes_5 RENAME TO email_codes;

      CREATE TABLE code_guesses_5 (
        user_id      INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        purpose      TEXT NOT NULL CHECK (purpose IN ('verify', 'reset', 'change')),
        window_start INTEGER NOT NULL,  -- Unix ms
        wrong        INTEGER NOT NULL,
        PRIMARY KEY (user_id, purpose)
      ) WITHOUT ROWID;
      INSERT INTO code_guesses_5 SELECT user_id, purpose, window_start, wrong FROM code_guesses;
      DROP TABLE code_guesses;
      ALTER TABLE code_guesses_5 RENAME TO code_guesses;
    )sql"},
};

}  // namespace

// The steps have static storage, so a view of them stays valid after the return.
FeatureSchema schema() {
  return {"account", steps};
}

}  // namespace cv::service::account
