#pragma once
// The players each user has blocked: SQL only, plain records in, results out.
#include <cstdint>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "src/common/result.hpp"

namespace cv::service::team {

struct Block {
  std::int64_t target_id;
  std::string username;
  std::int64_t created_at;  // Unix ms
};

class BlockStore {
 public:
  explicit BlockStore(Database& db) : db_(db) {}

  // The newest first.
  cv::result<std::vector<Block>> list(std::int64_t user_id);

 private:
  Database& db_;
};

}  // namespace cv::service::team
