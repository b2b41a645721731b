#pragma once
// The seed's tables: SQL only, plain records in, results out.
#include <optional>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "service/relics/seed.hpp"

namespace cv::service::relics {

// Which seed the tables hold and when it was loaded (ISO time).
struct SeedStamp {
  std::string version;
  std::string loaded_at;
};

// Replaces the whole nickname dictionary as staff wrote it, on the caller's connection so that
// it commits with its record; a later seed keeps it. A nickname listed twice keeps its last target.
cv::status replace_aliases(Connection& conn, const std::vector<Alias>& aliases, std::int64_t now);
cv::result<std::vector<Alias>> aliases_of(Connection& conn);

class RelicStore {
 public:
  explicit RelicStore(Database& db) : db_(db) {}

  cv::result<std::optional<SeedStamp>> stamp();
  // Replaces every seed table's rows in one transaction and stamps the new version; the
  // nicknames only while staff have not written their own.
  cv::status replace(const Seed& seed);

  // In seed order; a relic without reward lines is left out.
  cv::result<std::vector<Relic>> relics();
  // The catalogue items' JSON texts in seed order.
  cv::result<std::vector<std::string>> catalog();
  cv::result<std::vector<Alias>> aliases();

 private:
  Database& db_;
};

}  // namespace cv::service::relics
