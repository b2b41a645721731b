#pragma once
// Each user's relic-page settings: one JSON text per key.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "service/core/database.hpp"

namespace cv::service::relics {

class ProfileStore {
 public:
  explicit ProfileStore(Database& db) : db_(db) {}

  // Key and JSON text of every setting the user saved.
  cv::result<std::vector<std::pair<std::string, std::string>>> settings(std::int64_t user_id);
  cv::status put(std::int64_t user_id, std::string_view key, std::string_view value_json);

 private:
  Database& db_;
};

}  // namespace cv::service::relics
