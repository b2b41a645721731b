/*
 * Brings the database up to the schema this service knows. The step order of the features is
 * checked before the database is touched; then one transaction creates the version table if needed
 * and runs each feature's missing steps, adding a row per step. The highest row of a feature is
 * what the next start compares against.
 */
#include "service/core/migrations.hpp"

#include <string>

namespace cv::service {
namespace {

// A database that has recorded version 2 skips both steps, so an edit to either would reach only
// databases that have not run it yet.
constexpr Migration core_steps[] = {
    {1, R"sql(
      -- Service-wide settings, one text value per key.
      CREATE TABLE settings (
        key   TEXT PRIMARY KEY,
        value TEXT NOT NULL
      ) WITHOUT ROWID;
    )sql"},
    {2, R"sql(
      -- Every message the service would have mailed; no mail server exists here.
      CREATE TABLE outbox (
        id         INTEGER PRIMARY KEY,
        recipient  TEXT NOT NULL,
        subject    TEXT NOT NULL,
        body       TEXT NOT NULL,
        created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
      );
    )sql"},
};

// A feature with no rows yet counts as version 0, so its first step, numbered from 1, is still to
// run.
cv::result<int> recorded_version(Connection& conn, std::string_view feature) {
  auto version =
      conn.value<std::int64_t>("SELECT coalesce(max(version), 0) FROM schema_version WHERE feature = ?", feature);
  if (!version) return cv::fail(version.error());
  return static_cast<int>(version->value_or(0));
}

// Gaps pass, as in 1 then 3, but a first step of 0 or a repeated 2 is refused. The code below
// relies on this order when it takes the last step as the newest.
cv::status check_order(const FeatureSchema& schema) {
  int previous = 0;
  for (const auto& step : schema.steps) {
    if (step.version <= previous) {
      return cv::fail(std::string(schema.feature) + " migration " + std::to_string(step.version) + " is out of order");
    }
    previous = step.version;
  }
  return cv::ok();
}

cv::status apply(Connection& conn, const FeatureSchema& schema) {
  auto version = recorded_version(conn, schema.feature);
  if (!version) return cv::fail(version.error());
  int known = schema.steps.empty() ? 0 : schema.steps.back().version;
  const std::string name(schema.feature);
  // A database already at 3 when the steps end at 2 was written by a newer service, so start-up
  // fails rather than run on tables it doesn't know.
  if (*version > known) {
    return cv::fail("database schema of " + name + " is " + std::to_string(*version) +
                    ", newer than this service knows (" + std::to_string(known) + ")");
  }
  for (const auto& step : schema.steps) {
    // With 1 recorded and steps 1 and 2 known, step 1 is skipped and step 2 is run and noted.
    if (step.version <= *version) continue;
    if (auto applied = conn.exec_script(step.sql); !applied) {
      return cv::fail(name + " migration " + std::to_string(step.version) + ": " + applied.error());
    }
    if (auto noted = conn.exec("INSERT INTO schema_version (feature, version) VALUES (?, ?)", name, step.version);
        !noted) {
      return noted;
    }
  }
  return cv::ok();
}

}  // namespace

FeatureSchema core_schema() {
  return {"core", core_steps};
}

cv::status migrate(Connection& conn, std::span<const FeatureSchema> features) {
  for (const auto& schema : features) {
    if (auto ordered = check_order(schema); !ordered) return ordered;
  }
  return conn.transaction([&]() -> cv::status {
    auto created = conn.exec(
        "CREATE TABLE IF NOT EXISTS schema_version ("
        " feature TEXT NOT NULL,"
        " version INTEGER NOT NULL,"
        " applied_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),"
        " PRIMARY KEY (feature, version))");
    if (!created) return created;
    for (const auto& schema : features) {
      if (auto applied = apply(conn, schema); !applied) return applied;
    }
    return cv::ok();
  });
}

}  // namespace cv::service
