#pragma once
// The record of settled rounds as the service keeps it: each round with every member's drop,
// and each user's own picks among those drops, some of them already stocked.
#include <cstdint>
#include <string>
#include <vector>

namespace cv::service::team {

struct RoundDrop {
  int slot = 0;
  std::int64_t user_id = 0;
  std::string name;  // the member's name when the round settled
  std::string relic;
  std::string refinement;
  std::string drop;  // empty: the member reported none
  std::string tier;  // 稀有, 罕见 or 普通; empty when the relic tables do not list the drop
};

struct PlayedRound {
  std::int64_t id = 0;
  int number = 0;
  std::int64_t finished_at = 0;  // Unix ms
  std::vector<RoundDrop> drops;  // by seat
};

// One drop a user picked for the inventory: the drop of `slot` in its round.
struct Selection {
  std::int64_t round_id = 0;
  int round_number = 0;
  int slot = 0;
  std::string item_name;
  bool stocked = false;
};

// What one user may see of one room: the rounds the user took part in (newest first), with
// everyone's drops, and the user's own selections among them.
struct RoomRecord {
  std::int64_t room_id = 0;
  std::string room_name;
  std::int64_t user_id = 0;
  std::vector<PlayedRound> rounds;
  std::vector<Selection> selections;
};

}  // namespace cv::service::team
