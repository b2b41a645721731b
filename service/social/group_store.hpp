#pragma once
// Each user's own friend groups and which group each friend sits in: SQL only. A group that is
// not the caller's is as unknown as a missing one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "service/social/social_model.hpp"

namespace cv::service::social {

class GroupStore {
 public:
  explicit GroupStore(Database& db) : db_(db) {}

  // In their order.
  cv::result<std::vector<Group>> list(std::int64_t user);
  // Appended after the others; nothing when the user holds `limit` groups already.
  cv::result<std::optional<Group>> create(std::int64_t user, const std::string& name, std::size_t limit);
  // Both answer whether the user owns such a group.
  cv::result<bool> rename(std::int64_t user, std::int64_t id, const std::string& name);
  // Its friends go back to no group.
  cv::result<bool> remove(std::int64_t user, std::int64_t id);
  enum class Move { moved, no_friend, no_group };
  // Puts the friend (by user id) into one of the user's groups, or into none.
  cv::result<Move> move(std::int64_t user, std::int64_t friend_id, std::optional<std::int64_t> group_id);

 private:
  Database& db_;
};

}  // namespace cv::service::social
