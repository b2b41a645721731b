/*
 * Supplies the feedback table as two numbered migration steps, handed out by schema() under the
 * feature's name. The second step alters the table that the first creates, so their order matters.
 */
#include "service/feedback/feature.hpp"

namespace cv::service::feedback {
namespace {

// SQLite adds a NOT NULL column only with a non-null default, so rows from step 1 become 'new'.
// Deleting a sender deletes their feedback; deleting the handler only empties handled_by.
constexpr Migration steps[] = {
    {1, R"sql(
      CREATE TABLE feedback (
        id         INTEGER PRIMARY KEY,
        user_id    INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
        kind       TEXT NOT NULL CHECK (kind IN ('bug', 'idea', 'other')),
        content    TEXT NOT NULL,
        image      TEXT,  -- a "data:image/jpeg;base64," URL, or none
        created_at INTEGER NOT NULL  -- Unix ms
      );
    )sql"},
    {2, R"sql(
      -- How the staff marked it; the mark is internal, the sender is never told.
      ALTER TABLE feedback ADD COLUMN status TEXT NOT NULL DEFAULT 'new'
        CHECK (status IN ('new', 'resolved', 'invalid'));
      ALTER TABLE feedback ADD COLUMN handled_by INTEGER REFERENCES users (id) ON DELETE SET NULL;
      ALTER TABLE feedback ADD COLUMN handled_at INTEGER;  -- Unix ms
    )sql"},
};

}  // namespace

FeatureSchema schema() {
  return {"feedback", steps};
}

}  // namespace cv::service::feedback
