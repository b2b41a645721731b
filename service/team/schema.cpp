#include "service/team/feature.hpp"

namespace cv::service::team {
namespace {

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
};

}  // namespace

FeatureSchema schema() { return {"team", steps}; }

}  // namespace cv::service::team
