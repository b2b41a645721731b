#pragma once
// What the user holds against other players, as the room page reads it on entry: the own
// moderation record and the block list.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/team/block_store.hpp"

namespace cv::service::team {

// The most players one user may block.
constexpr int max_blocks = 100;

// {reports, ratingsToday: {items}}
cv::result<Reply> on_my_moderation(BlockStore& store, Call& call);
// {limit, items: [{id, username, created_at}]}
cv::result<Reply> on_blocks(BlockStore& store, Call& call);

}  // namespace cv::service::team
