/*
 * Decides whether a block may be added and applies its effect to a room snapshot. An empty Verdict
 * permits the block.
 */
#include "service/team/block_rules.hpp"

#include "service/team/errors.hpp"
#include "service/team/room_rules.hpp"

namespace cv::service::team {

Verdict check_block(const BlockFacts& facts) {
  if (facts.blocker == facts.target) return Refusal{400, std::string(errors::block_self), "不能拉黑自己"};
  if (!facts.target_exists) return Refusal{404, std::string(errors::block_target_not_found), "该玩家不存在"};
  // With 100 blocked, repeating an old block passes, while a new one is refused.
  if (!facts.already && facts.blocked >= max_blocks) {
    return Refusal{409, std::string(errors::block_limit), "黑名单已满（最多 100 人）"};
  }
  return std::nullopt;
}

Split split_room(RoomSnapshot& room, std::int64_t blocker, std::int64_t target) {
  if (blocker == target || !room.member(blocker) || !room.member(target)) return Split::none;
  // A true result from kick or leave is a refusal, reported as no split.
  if (room.room.host_user_id == blocker) return kick(room, blocker, target) ? Split::none : Split::kicked;
  return leave(room, blocker) ? Split::none : Split::left;
}

}  // namespace cv::service::team
