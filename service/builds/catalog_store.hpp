#pragma once
// The build catalogue's tables: mods and arcanes, game objects and the Helminth pool, each
// entry kept as the JSON the pages receive.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/core/database.hpp"
#include "src/common/result.hpp"

namespace cv::service::builds {

class CatalogStore {
 public:
  explicit CatalogStore(Database& db) : db_(db) {}

  cv::result<std::optional<std::string>> version();
  // Replaces every table with the file's content {version, mods, objects, helminth}.
  cv::status replace(const nlohmann::json& catalog);

  // Entries of a type (any type when empty) whose English or Chinese name holds `query`.
  cv::result<nlohmann::json> mods(const std::string& type, const std::string& query, int limit);
  cv::result<nlohmann::json> objects(const std::string& category, const std::string& query);
  cv::result<nlohmann::json> helminth();

  cv::result<std::optional<nlohmann::json>> mod(const std::string& unique_name);
  cv::result<std::optional<nlohmann::json>> object(const std::string& unique_name);
  // The pool's entry {frameName, frameNameZh, ability} of an ability.
  cv::result<std::optional<nlohmann::json>> helminth_entry(const std::string& ability_unique);

 private:
  Database& db_;
};

}  // namespace cv::service::builds
