/*
 * Holds the titles feature's two tables: the catalogue, and who owns and wears what. Deleting a
 * title or a user also drops the matching ownership rows while foreign keys are enforced.
 */
#include "service/titles/feature.hpp"

namespace cv::service::titles {
namespace {

// The partial index covers only rows with equipped = 1, so a user may own many titles but a second
// worn one is refused.
constexpr Migration steps[] = {
    {1, R"sql(
      -- The catalogue; administrators add to it, nothing is seeded.
      CREATE TABLE titles (
        id           INTEGER PRIMARY KEY,
        display_name TEXT NOT NULL,
        color        TEXT NOT NULL,
        created_at   INTEGER NOT NULL  -- Unix ms
      );
      -- Who owns which title, and the one each user wears.
      CREATE TABLE user_titles (
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        title_id   INTEGER NOT NULL REFERENCES titles (id) ON DELETE CASCADE,
        equipped   INTEGER NOT NULL DEFAULT 0 CHECK (equipped IN (0, 1)),
        granted_at INTEGER NOT NULL,  -- Unix ms
        PRIMARY KEY (user_id, title_id)
      ) WITHOUT ROWID;
      CREATE UNIQUE INDEX user_titles_one_worn ON user_titles (user_id) WHERE equipped = 1;
    )sql"},
};

}  // namespace

FeatureSchema schema() {
  return {"titles", steps};
}

}  // namespace cv::service::titles
