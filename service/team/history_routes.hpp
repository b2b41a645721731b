#pragma once
// The record of settled rounds: the held room's panel (by room code) and the run record page
// (by room id), each showing only the caller's own picks, and the caller's run record.
#include <memory>

#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/team/history_store.hpp"
#include "service/team/rooms.hpp"

namespace cv::service::team {

struct RoundRecords {
  std::shared_ptr<Rooms> rooms;
  HistoryStore store;
};

// Of the held room: `RoomHistory`, {selections}, a pick {roundNumber, itemName, slot} ->
// {selections}, and stocking -> {count}.
cv::result<Reply> on_room_history(RoundRecords& records, Call& call);
cv::result<Reply> on_room_selections(RoundRecords& records, Call& call);
cv::result<Reply> on_room_toggle(RoundRecords& records, Call& call);
cv::result<Reply> on_room_stock(RoundRecords& records, Call& call);

// `RunRecord` over every room the caller played in.
cv::result<Reply> on_run_record(RoundRecords& records, Call& call);
// Of a room the caller played in, by its id: `RoomHistory` with `roomId`, a pick
// {roundNumber, itemName, selected} -> {selections}, stocking -> {count}, and the automatic
// pick of the caller's own drops -> {selections}.
cv::result<Reply> on_record_detail(RoundRecords& records, Call& call);
cv::result<Reply> on_record_toggle(RoundRecords& records, Call& call);
cv::result<Reply> on_record_stock(RoundRecords& records, Call& call);
cv::result<Reply> on_record_auto_select(RoundRecords& records, Call& call);

}  // namespace cv::service::team
