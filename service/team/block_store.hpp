#pragma once
// The players each user has blocked: SQL only, plain records in, results out.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "service/team/block_rules.hpp"
#include "src/common/result.hpp"

namespace cv::service::team {

struct Block {
  std::int64_t target_id;
  std::string username;
  std::int64_t created_at;  // Unix ms
};

// What adding a block came to: refused, or done (`already` when it was there before).
struct BlockAdded {
  Verdict refusal;
  bool already = false;
};

class BlockStore {
 public:
  using Rule = std::function<Verdict(const BlockFacts&)>;

  explicit BlockStore(Database& db) : db_(db) {}

  // The newest first.
  cv::result<std::vector<Block>> list(std::int64_t user_id);
  // Reads the facts and adds the block in one transaction, so two blocks at once cannot pass
  // the limit together.
  cv::result<BlockAdded> add(std::int64_t user_id, std::int64_t target_id, std::int64_t now, const Rule& rule);
  // Removing a block that is not there changes nothing.
  cv::status remove(std::int64_t user_id, std::int64_t target_id);

 private:
  Database& db_;
};

}  // namespace cv::service::team
