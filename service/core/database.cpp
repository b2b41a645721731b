#include "service/core/database.hpp"

namespace cv::service {

cv::result<Database> Database::open(const std::string& path, std::span<const FeatureSchema> schemas) {
  auto conn = Connection::open(path);
  if (!conn) return cv::fail(conn.error());
  if (auto migrated = migrate(*conn, schemas); !migrated) return cv::fail(migrated.error());
  return Database(std::move(*conn));
}

}  // namespace cv::service
