#pragma once
// What players hold against each other: blocks (which split a room the two share), ratings
// after a settled round, and the own moderation record the room page reads on entry.
#include <memory>

#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/team/block_store.hpp"
#include "service/team/filed_report_store.hpp"
#include "service/team/rating_store.hpp"
#include "service/team/rooms.hpp"

namespace cv::service::team {

struct Moderation {
  explicit Moderation(std::shared_ptr<Rooms> r)
      : rooms(std::move(r)), blocks(rooms->services.db), ratings(rooms->services.db), reports(rooms->services.db) {}

  std::shared_ptr<Rooms> rooms;
  BlockStore blocks;
  RatingStore ratings;
  FiledReportStore reports;
};

// {reports: [{id, target_id, target_name, status, created_at}], ratingsToday: {items: [{rated_id, score}]}}
cv::result<Reply> on_my_moderation(Moderation& moderation, Call& call);
// {limit, items: [{id, username, created_at}]}
cv::result<Reply> on_blocks(Moderation& moderation, Call& call);
// {targetId} -> {ok, already?, split?: "kicked" | "left"}
cv::result<Reply> on_block(Moderation& moderation, Call& call);
// {targetId} -> {ok}
cv::result<Reply> on_unblock(Moderation& moderation, Call& call);
// {roomId, ratedId, score: 1 | -1} -> {ok}
cv::result<Reply> on_rate(Moderation& moderation, Call& call);

}  // namespace cv::service::team
