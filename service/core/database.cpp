#include "service/core/database.hpp"

namespace cv::service {

cv::result<Database> Database::open(const std::string& path, std::span<const FeatureSchema> schemas) {
  auto conn = Connection::open(path);
  if (!conn) return cv::fail(conn.error());
  // A damaged file stops the start rather than failing requests one by one later.
  auto check = conn->value<std::string>("PRAGMA quick_check");
  if (!check) return cv::fail("cannot check the database " + path + ": " + check.error());
  if (*check != "ok") return cv::fail("the database " + path + " is damaged: " + check->value_or("no answer"));
  if (auto migrated = migrate(*conn, schemas); !migrated) return cv::fail(migrated.error());
  return Database(std::move(*conn));
}

}  // namespace cv::service
