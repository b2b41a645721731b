#include "service/core/database.hpp"

namespace cv::service {
namespace {

// SQLite's words for a file it cannot read as a database; damage to the schema's own pages
// shows this way already while the connection is set up or the check is prepared.
bool tells_of_damage(const std::string& error) {
  return error.find("malformed") != std::string::npos || error.find("not a database") != std::string::npos;
}

}  // namespace

cv::result<Database> Database::open(const std::string& path, std::span<const FeatureSchema> schemas) {
  auto conn = Connection::open(path);
  if (!conn) {
    return cv::fail(tells_of_damage(conn.error()) ? "the database " + path + " is damaged: " + conn.error()
                                                  : conn.error());
  }
  // A damaged file stops the start rather than failing requests one by one later.
  auto check = conn->value<std::string>("PRAGMA quick_check");
  if (!check) {
    return cv::fail((tells_of_damage(check.error()) ? "the database " + path + " is damaged: "
                                                    : "cannot check the database " + path + ": ") +
                    check.error());
  }
  if (*check != "ok") return cv::fail("the database " + path + " is damaged: " + check->value_or("no answer"));
  if (auto migrated = migrate(*conn, schemas); !migrated) return cv::fail(migrated.error());
  return Database(std::move(*conn));
}

}  // namespace cv::service
