/*
 * Answers requests to list, add and remove blocks and to rate another player. Handlers that take a
 * body decode it first; a rule's refusal becomes a reply, while a failed store call is passed on
 * as an error. Blocking has a second step: once the block is stored, split_shared_room changes the
 * room the two share and announces that. Rating gathers stored facts, lets check_rating decide,
 * and only then inserts.
 */
#include "service/team/moderation_routes.hpp"

#include "service/core/clock.hpp"
#include "service/core/request.hpp"
#include "service/team/errors.hpp"

namespace cv::service::team {
namespace {

using nlohmann::json;

cv::result<std::int64_t> target_from_json(const json& body) {
  return id_field(body, "targetId");
}

cv::result<Rating> rating_from_json(const json& body) {
  auto room = id_field(body, "roomId");
  auto rated = id_field(body, "ratedId");
  auto score = integer_field(body, "score");
  // Has to come before the dereferences below, since each of the three fields may hold an error
  // instead of a value.
  if (auto problem = first_error(room, rated, score)) return cv::fail(*problem);
  return Rating{0, *rated, *room, static_cast<int>(*score), 0};
}

// Split::none would read as "left" here, so both callers rule it out first.
const char* split_name(Split split) {
  return split == Split::kicked ? "kicked" : "left";
}

// A block takes the two apart when they sit in one room; the room's members see the change
// on its stream, and the one sent away is told as a kick or a leave.
cv::result<Split> split_shared_room(Rooms& rooms, std::int64_t blocker, std::int64_t target) {
  auto code = rooms.store.code_of_member(blocker);
  if (!code) return cv::fail(code.error());
  // A blocker who sits in no room has nothing to split, which is a normal outcome and not an
  // error.
  if (!*code) return Split::none;
  Split split = Split::none;
  // The rule can only return a verdict, so the kind of split leaves the lambda through the
  // captured variable.
  auto decision = rooms.store.update(**code, [&](RoomSnapshot& room) -> Verdict {
    split = split_room(room, blocker, target);
    // Refused, the room is left as it was: nothing to write, nothing to announce.
    if (split == Split::none) return Refusal{409, std::string(errors::room_member_not_found), "对方不在你的房间中"};
    return std::nullopt;
  });
  if (!decision) return cv::fail(decision.error());
  // A refusal here only means that no split took place; the block itself stands and on_block still
  // answers ok.
  if (decision->refusal) return Split::none;
  auto announced = announce_change(rooms, decision, split_name(split));
  if (!announced) return cv::fail(announced.error());
  return split;
}

}  // namespace

cv::result<Reply> on_blocks(Moderation& moderation, Call& call) {
  auto blocks = moderation.blocks.list(call.user().user_id);
  if (!blocks) return cv::fail(blocks.error());
  json items = json::array();
  for (const auto& block : *blocks) {
    items.push_back({{"id", std::to_string(block.target_id)},
                     {"username", block.username},
                     {"created_at", iso_utc_millis(block.created_at)}});
  }
  return Reply({{"limit", max_blocks}, {"items", std::move(items)}});
}

cv::result<Reply> on_block(Moderation& moderation, Call& call) {
  auto target = read_body(call, target_from_json);
  if (!target) return Reply(bad_input(target.error()));
  std::int64_t me = call.user().user_id;
  auto added = moderation.blocks.add(me, *target, moderation.rooms->services.clock.now_ms(), check_block);
  if (!added) return cv::fail(added.error());
  if (added->refusal) return Reply(*added->refusal);
  // Runs for a repeated block too, because `already` does not return early: blocking again still
  // splits a room the two have come to share since.
  auto split = split_shared_room(*moderation.rooms, me, *target);
  if (!split) return cv::fail(split.error());
  json out = {{"ok", true}};
  if (added->already) out["already"] = true;
  if (*split != Split::none) out["split"] = split_name(*split);
  return Reply(out);
}

cv::result<Reply> on_unblock(Moderation& moderation, Call& call) {
  auto target = read_body(call, target_from_json);
  if (!target) return Reply(bad_input(target.error()));
  if (auto removed = moderation.blocks.remove(call.user().user_id, *target); !removed) {
    return cv::fail(removed.error());
  }
  return Reply::ok();
}

cv::result<Reply> on_rate(Moderation& moderation, Call& call) {
  auto rating = read_body(call, rating_from_json);
  if (!rating) return Reply(bad_input(rating.error()));
  // The decoder left the rater and the time at 0. Both are filled in from the session and the
  // server's clock, never from the body, and before facts(), which looks up seats and the day by
  // them.
  rating->rater_id = call.user().user_id;
  rating->created_at = moderation.rooms->services.clock.now_ms();
  auto facts = moderation.ratings.facts(*rating);
  if (!facts) return cv::fail(facts.error());
  if (auto refused = check_rating(*facts)) return Reply(*refused);
  auto added = moderation.ratings.add(*rating);
  if (!added) return cv::fail(added.error());
  // Another request of the same pair may have been stored between the facts and this one.
  if (!*added) return Reply(rated_today());
  return Reply::ok();
}

}  // namespace cv::service::team
