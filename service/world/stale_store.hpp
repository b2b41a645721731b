#pragma once
// Which modules an administrator marked stale, and since when.
#include <cstdint>
#include <optional>
#include <string>

#include "service/core/database.hpp"

namespace cv::service::world {

class StaleStore {
 public:
  explicit StaleStore(Database& db) : db_(db) {}

  // The moment the module was marked, or nothing while it is fresh.
  cv::result<std::optional<std::int64_t>> marked_at(const std::string& module);
  cv::status mark(const std::string& module, bool stale, std::int64_t now);

 private:
  Database& db_;
};

}  // namespace cv::service::world
