#include "service/feedback/feature.hpp"

namespace cv::service::feedback {
namespace {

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
};

}  // namespace

FeatureSchema schema() {
  return {"feedback", steps};
}

}  // namespace cv::service::feedback
