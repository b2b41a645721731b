/*
 * Declares the announcement tables as numbered migration steps and hands them over under the
 * feature's name.
 */
#include "service/announce/feature.hpp"

namespace cv::service::announce {
namespace {

// Step 2 has to suit rows written under step 1: the default of 1 keeps them published, and their
// NULL starts_at makes the live rule fall back to created_at. SQLite also demands a non-null
// default when it adds a NOT NULL column. The primary key of announcement_seen is what mark_seen()
// names in its ON CONFLICT clause, so the two must keep the same columns.
constexpr Migration steps[] = {
    {1, R"sql(
      CREATE TABLE announcements (
        id         INTEGER PRIMARY KEY,
        type       TEXT NOT NULL,  -- notice, event, punishment, rule or urgent
        title      TEXT NOT NULL,
        body       TEXT NOT NULL,  -- rich-text source, rendered by the pages
        pinned     INTEGER NOT NULL DEFAULT 0 CHECK (pinned IN (0, 1)),
        created_at INTEGER NOT NULL,  -- Unix ms; live from then
        ends_at    INTEGER,           -- Unix ms; live until then, or for good when NULL
        updated_at INTEGER NOT NULL   -- Unix ms; any edit changes the list's version
      );
      CREATE INDEX announcements_by_end ON announcements (ends_at);
      CREATE TABLE announcement_seen (
        user_id         INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        announcement_id INTEGER NOT NULL REFERENCES announcements (id) ON DELETE CASCADE,
        seen_at         INTEGER NOT NULL,
        PRIMARY KEY (user_id, announcement_id)
      ) WITHOUT ROWID;
    )sql"},
    {2, R"sql(
      -- Written in the administration console: a draft is not shown, and an announcement may be
      -- set to go live later than it was written.
      ALTER TABLE announcements ADD COLUMN published INTEGER NOT NULL DEFAULT 1 CHECK (published IN (0, 1));
      ALTER TABLE announcements ADD COLUMN starts_at INTEGER;  -- Unix ms; live from then, or from created_at
    )sql"},
};

}  // namespace

FeatureSchema schema() {
  return {"announce", steps};
}

}  // namespace cv::service::announce
