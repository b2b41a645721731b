#pragma once
// What players hold against each other: blocks (which split a room the two share) and ratings
// after a settled round. The own moderation record is the moderation feature's.
#include <memory>

#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/team/block_store.hpp"
#include "service/team/rating_store.hpp"
#include "service/team/rooms.hpp"

namespace cv::service::team {

struct Moderation {
  explicit Moderation(std::shared_ptr<Rooms> r)
      : rooms(std::move(r)), blocks(rooms->services.db), ratings(rooms->services.db) {}

  std::shared_ptr<Rooms> rooms;
  BlockStore blocks;
  RatingStore ratings;
};

// {limit, items: [{id, username, created_at}]}
cv::result<Reply> on_blocks(Moderation& moderation, Call& call);
// {targetId} -> {ok, already?, split?: "kicked" | "left"}
cv::result<Reply> on_block(Moderation& moderation, Call& call);
// {targetId} -> {ok}
cv::result<Reply> on_unblock(Moderation& moderation, Call& call);
// {roomId, ratedId, score: 1 | -1} -> {ok}
cv::result<Reply> on_rate(Moderation& moderation, Call& call);

}  // namespace cv::service::team
