#pragma once
// Blocking another player: who may be blocked, and what a block does to a room the two share.
// Pure: the store gathers the facts inside its transaction, these rules decide.
#include <cstdint>

#include "service/core/reply.hpp"
#include "service/team/room_model.hpp"

namespace cv::service::team {

// The most players one user may block.
constexpr int max_blocks = 100;

struct BlockFacts {
  std::int64_t blocker = 0;
  std::int64_t target = 0;
  bool target_exists = false;
  bool already = false;  // blocked before: blocking again changes nothing and is no error
  int blocked = 0;       // how many the blocker holds now
};

Verdict check_block(const BlockFacts& facts);

// How a block splits a room both sit in: the host sends the other away, anyone else leaves.
enum class Split { none, kicked, left };
Split split_room(RoomSnapshot& room, std::int64_t blocker, std::int64_t target);

}  // namespace cv::service::team
