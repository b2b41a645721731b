/*
 * Answers the requests about settled rounds for two pages that differ mainly in how they name the
 * room. A Locate function, held_room or played_room, turns the path into a room id or a refusal,
 * and the shared handlers then load, change or stock the caller's record of that room. Failures
 * travel as cv::fail, while refusals become ordinary replies. The exported functions mostly just
 * pair a handler with a locator.
 */
#include "service/team/history_routes.hpp"

#include <charconv>

#include "service/core/request.hpp"
#include "service/team/errors.hpp"
#include "service/team/history_json.hpp"

namespace cv::service::team {
namespace {

using nlohmann::json;

Refusal history_not_found() {
  return {404, std::string(errors::room_history_not_found), "没有这场作战记录"};
}

// The room of the path's code that the caller may look in, or why not.
struct RoomAt {
  std::int64_t id = 0;
  // Empty means the caller may go on; when it is set, `id` is 0 and must not be used.
  Verdict refusal;
};

// A code that does not parse is refused before visit is asked about the room.
cv::result<RoomAt> held_room(RoundRecords& records, const Call& call) {
  auto code = room_code(call);
  if (!code) return RoomAt{0, bad_room_code()};
  auto seen = visit(*records.rooms, call, *code);
  if (!seen) return cv::fail(seen.error());
  if (seen->refusal) return RoomAt{0, seen->refusal};
  return RoomAt{seen->room->room.id, std::nullopt};
}

// The room id of the path, in the record of a room the caller played in, or why not.
cv::result<RoomAt> played_room(RoundRecords& records, const Call& call) {
  std::string text = call.param(1);
  std::int64_t id = 0;
  auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), id);
  // At most 18 characters are taken, and 18 nines still fit in 64 bits. The end check turns down
  // "12a", which from_chars would otherwise read as 12, and the sign check turns down "-5".
  if (text.empty() || text.size() > 18 || fault != std::errc{} || end != text.data() + text.size() || id <= 0) {
    return RoomAt{0, history_not_found()};
  }
  auto record = records.store.load(id, call.user().user_id);
  if (!record) return cv::fail(record.error());
  // The store answers an unknown room with an empty record, so having no rounds is the test for
  // not having played there.
  if (record->rounds.empty()) return RoomAt{0, history_not_found()};
  return RoomAt{id, std::nullopt};
}

using Locate = cv::result<RoomAt> (*)(RoundRecords&, const Call&);

// The record is loaded after the locator has agreed. With played_room that is a second read of the
// same room, as the locator hands back only the id.
cv::result<Reply> answer_history(RoundRecords& records, const Call& call, Locate locate, bool with_room_id) {
  auto room = locate(records, call);
  if (!room) return cv::fail(room.error());
  if (room->refusal) return Reply(*room->refusal);
  auto record = records.store.load(room->id, call.user().user_id);
  if (!record) return cv::fail(record.error());
  json out = history_json(*record);
  if (with_room_id) out["roomId"] = std::to_string(room->id);
  return Reply(out);
}

// Runs `change` on the caller's record inside the store's transaction and answers with the
// selections as they stand afterwards. A refusal from `change` becomes the reply, and nothing is
// saved.
template <class Change>
cv::result<Reply> change_selections(RoundRecords& records, const Call& call, Locate locate, Change change) {
  auto room = locate(records, call);
  if (!room) return cv::fail(room.error());
  if (room->refusal) return Reply(*room->refusal);
  std::int64_t now = records.rooms->services.clock.now_ms();
  auto decided = records.store.update(room->id, call.user().user_id, now, change);
  if (!decided) return cv::fail(decided.error());
  if (decided->refusal) return Reply(*decided->refusal);
  return Reply({{"selections", selections_json(decided->after)}});
}

// The body is read before the room is looked up, so a malformed pick is answered as bad input even
// where the room would be refused.
cv::result<Reply> toggle(RoundRecords& records, Call& call, Locate locate) {
  auto form = read_body(call, toggle_from_json);
  if (!form) return Reply(bad_input(form.error()));
  return change_selections(records, call, locate, [&](RoomRecord& record) { return toggle_selection(record, *form); });
}

// With no open picks this still succeeds, with a count of 0.
cv::result<Reply> stock(RoundRecords& records, const Call& call, Locate locate) {
  auto room = locate(records, call);
  if (!room) return cv::fail(room.error());
  if (room->refusal) return Reply(*room->refusal);
  auto stocked = records.store.stock(room->id, call.user().user_id, records.rooms->services.clock.now_ms());
  if (!stocked) return cv::fail(stocked.error());
  if (stocked->refusal) return Reply(*stocked->refusal);
  return Reply({{"count", stocked->count}});
}

}  // namespace

cv::result<Reply> on_room_history(RoundRecords& records, Call& call) {
  return answer_history(records, call, held_room, false);
}

cv::result<Reply> on_room_selections(RoundRecords& records, Call& call) {
  auto room = held_room(records, call);
  if (!room) return cv::fail(room.error());
  if (room->refusal) return Reply(*room->refusal);
  auto record = records.store.load(room->id, call.user().user_id);
  if (!record) return cv::fail(record.error());
  return Reply({{"selections", selections_json(*record)}});
}

cv::result<Reply> on_room_toggle(RoundRecords& records, Call& call) {
  return toggle(records, call, held_room);
}

cv::result<Reply> on_room_stock(RoundRecords& records, Call& call) {
  return stock(records, call, held_room);
}

cv::result<Reply> on_run_record(RoundRecords& records, Call& call) {
  auto all = records.store.all(call.user().user_id);
  if (!all) return cv::fail(all.error());
  return Reply(to_json(run_record(*all)));
}

cv::result<Reply> on_record_detail(RoundRecords& records, Call& call) {
  return answer_history(records, call, played_room, true);
}

cv::result<Reply> on_record_toggle(RoundRecords& records, Call& call) {
  return toggle(records, call, played_room);
}

cv::result<Reply> on_record_stock(RoundRecords& records, Call& call) {
  return stock(records, call, played_room);
}

// auto_select cannot refuse, so the lambda supplies the empty Verdict that the store expects.
cv::result<Reply> on_record_auto_select(RoundRecords& records, Call& call) {
  return change_selections(records, call, played_room, [](RoomRecord& record) {
    auto_select(record);
    return Verdict{};
  });
}

}  // namespace cv::service::team
