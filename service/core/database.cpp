#include "service/core/database.hpp"

namespace cv::service {

cv::result<database> database::open(const std::string& path, std::span<const migration> steps) {
  auto conn = connection::open(path);
  if (!conn) return cv::fail(conn.error());
  if (auto migrated = migrate(*conn, steps); !migrated) return cv::fail(migrated.error());
  return database(std::move(*conn));
}

}  // namespace cv::service
