/*
 * Declares the builds feature's tables as SQL text and hands them over under the feature's name.
 * The catalogue tables and the players' tables are separate: no foreign key leads from a build to
 * a mod or an object, so replacing the catalogue leaves stored builds untouched.
 */
#include "service/builds/feature.hpp"

namespace cv::service::builds {
namespace {

// The CHECK on `only` limits the stamp table to a single row, so there is one catalogue version at
// a time. Each (type, sort), (category, sort) or (owner_id, updated_at) index lets one group be
// read in order without a separate sort. The primary key of build_likes allows one like per user
// and build. Deleting a user cascades to their builds and likes, and deleting a build to its
// likes; SQLite does this only while foreign keys are enabled on the connection.
constexpr Migration steps[] = {
    {1, R"sql(
      -- The build catalogue the build wrote from the pinned game data package; replaced whole
      -- when its version changes. Each body is the entry as the pages receive it, JSON.
      CREATE TABLE build_catalog_stamp (
        only    INTEGER PRIMARY KEY CHECK (only = 1),
        version TEXT NOT NULL
      );
      CREATE TABLE build_mods (
        unique_name TEXT PRIMARY KEY,
        type        TEXT NOT NULL,
        name_en     TEXT NOT NULL,
        name_zh     TEXT NOT NULL,
        sort        INTEGER NOT NULL,
        body        TEXT NOT NULL
      ) WITHOUT ROWID;
      CREATE INDEX build_mods_by_type ON build_mods (type, sort);
      CREATE TABLE build_objects (
        unique_name TEXT PRIMARY KEY,
        category    TEXT NOT NULL,
        name_en     TEXT NOT NULL,
        name_zh     TEXT NOT NULL,
        sort        INTEGER NOT NULL,
        body        TEXT NOT NULL
      ) WITHOUT ROWID;
      CREATE INDEX build_objects_by_category ON build_objects (category, sort);
      CREATE TABLE build_helminth (
        sort    INTEGER PRIMARY KEY,
        ability TEXT NOT NULL,  -- the ability's unique name
        body    TEXT NOT NULL
      );

      -- Players' builds. Slots and abilities are stored as the service derived them.
      CREATE TABLE builds (
        code          TEXT PRIMARY KEY,  -- eight of A-Z and 0-9
        owner_id      INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        title         TEXT NOT NULL,
        category      TEXT NOT NULL,
        item_name     TEXT NOT NULL,
        item_unique   TEXT NOT NULL,
        description   TEXT NOT NULL,
        visibility    TEXT NOT NULL CHECK (visibility IN ('private', 'friends', 'public')),
        slots         TEXT NOT NULL,  -- JSON list
        abilities     TEXT NOT NULL,  -- JSON object: index -> ability
        forma_count   INTEGER NOT NULL,
        capacity_used INTEGER NOT NULL,
        views         INTEGER NOT NULL DEFAULT 0,
        created_at    INTEGER NOT NULL,  -- Unix ms
        updated_at    INTEGER NOT NULL
      ) WITHOUT ROWID;
      CREATE INDEX builds_by_owner ON builds (owner_id, updated_at);
      CREATE TABLE build_likes (
        code    TEXT NOT NULL REFERENCES builds (code) ON DELETE CASCADE,
        user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        PRIMARY KEY (code, user_id)
      ) WITHOUT ROWID;
    )sql"},
};

}  // namespace

FeatureSchema schema() {
  return {"builds", steps};
}

}  // namespace cv::service::builds
