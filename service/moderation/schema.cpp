/*
 * Defines the tables behind penalties and appeals and hands them to the migration system under the
 * feature's name.
 */
#include "service/moderation/feature.hpp"

namespace cv::service::moderation {
namespace {

// The UNIQUE penalty_id backs the check made before an appeal is inserted, and the default status
// lets that insert leave the column out. The action column accepts any text, so the code reading
// it must cope with unknown values. The index on user and creation time suits the per-user lookups
// that sort by created_at.
constexpr Migration steps[] = {
    {1, R"sql(
      -- A penalty is in force from its creation until `ends_at` (none: for good) unless revoked.
      CREATE TABLE penalties (
        id         INTEGER PRIMARY KEY,
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        action     TEXT NOT NULL,  -- warn, match_ban, room_create_ban, account_ban
        reason     TEXT NOT NULL,
        created_at INTEGER NOT NULL,  -- Unix ms
        ends_at    INTEGER,
        revoked_at INTEGER
      );
      CREATE INDEX penalties_by_user ON penalties (user_id, created_at);

      -- One appeal per penalty, reviewed by an administrator.
      CREATE TABLE appeals (
        id          INTEGER PRIMARY KEY,
        penalty_id  INTEGER NOT NULL UNIQUE REFERENCES penalties (id) ON DELETE CASCADE,
        user_id     INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        reason      TEXT NOT NULL,
        status      TEXT NOT NULL DEFAULT 'pending',  -- pending, dismissed, upheld, reduced, revoked
        created_at  INTEGER NOT NULL,
        reviewed_at INTEGER
      );
      CREATE INDEX appeals_by_user ON appeals (user_id);
    )sql"},
};

}  // namespace

FeatureSchema schema() {
  return {"moderation", steps};
}

}  // namespace cv::service::moderation
