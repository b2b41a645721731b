#include "service/core/migrations.hpp"

#include <string>

namespace cv::service {
namespace {

constexpr Migration service_steps[] = {
    {1, R"sql(
      -- Service-wide settings, one text value per key.
      CREATE TABLE settings (
        key   TEXT PRIMARY KEY,
        value TEXT NOT NULL
      ) WITHOUT ROWID;
    )sql"},
};

cv::result<int> current_version(Connection& conn) {
  auto created = conn.exec(
      "CREATE TABLE IF NOT EXISTS schema_version ("
      " version INTEGER PRIMARY KEY,"
      " applied_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')))");
  if (!created) return cv::fail(created.error());
  auto query = conn.prepare("SELECT coalesce(max(version), 0) FROM schema_version");
  if (!query) return cv::fail(query.error());
  auto row = query->step();
  if (!row) return cv::fail(row.error());
  return static_cast<int>(query->int64(0));
}

cv::status check_order(std::span<const Migration> steps) {
  int previous = 0;
  for (const auto& step : steps) {
    if (step.version <= previous) return cv::fail("migration " + std::to_string(step.version) + " is out of order");
    previous = step.version;
  }
  return cv::ok();
}

}  // namespace

std::span<const Migration> schema_migrations() { return service_steps; }

cv::status migrate(Connection& conn, std::span<const Migration> steps) {
  if (auto ordered = check_order(steps); !ordered) return ordered;
  return conn.transaction([&]() -> cv::status {
    auto version = current_version(conn);
    if (!version) return cv::fail(version.error());
    int known = steps.empty() ? 0 : steps.back().version;
    if (*version > known) {
      return cv::fail("database schema " + std::to_string(*version) + " is newer than this service knows (" +
                      std::to_string(known) + ")");
    }
    for (const auto& step : steps) {
      if (step.version <= *version) continue;
      if (auto applied = conn.exec_script(step.sql); !applied) {
        return cv::fail("migration " + std::to_string(step.version) + ": " + applied.error());
      }
      if (auto noted = conn.exec("INSERT INTO schema_version (version) VALUES (?)", step.version); !noted) {
        return noted;
      }
    }
    return cv::ok();
  });
}

}  // namespace cv::service
