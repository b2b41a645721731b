/*
 * Decides what may happen in a room and carries it out on a snapshot in memory. A rule returns an
 * empty Verdict when the change is made, or a Refusal with status, code and text; its checks come
 * before its first write, so a refused snapshot is unchanged. Rounds go from idle to running by
 * continue_round, to completed once the drops are reported, and back to idle by a new relic or a
 * cancel. Rules that seat or move somebody sort the members again, since the list is kept by seat.
 * No clock is read here: the time is handed in as `now`.
 */
#include "service/team/room_rules.hpp"

#include <algorithm>
#include <array>

#include "service/core/text_controls.hpp"
#include "service/team/errors.hpp"

namespace cv::service::team {
namespace {

constexpr std::array<std::string_view, 6> preset_eras = {"古纪", "前纪", "中纪", "后纪", "安魂", "先锋"};
constexpr std::array<std::string_view, 4> refinements = {"完整", "精制", "无瑕", "光辉"};
constexpr std::array<std::string_view, 3> recommend_modes = {"platinum", "ducats", "ratio"};
constexpr std::array<std::string_view, 3> room_kinds = {"starchart", "storm", "custom"};
// Free texts a member types: long enough for any relic, reward or warframe name.
constexpr std::size_t max_slot_text = 40;

template <std::size_t N>
bool one_of(const std::array<std::string_view, N>& words, std::string_view word) {
  // Words are compared byte for byte, so "Platinum" is not "platinum".
  return std::find(words.begin(), words.end(), word) != words.end();
}

Refusal refuse(int status, std::string_view code, std::string text) {
  return {status, std::string(code), std::move(text)};
}

Refusal host_only() {
  return refuse(409, errors::room_host_only, "只有房主可以这样做");
}
Refusal custom_only() {
  return refuse(409, errors::room_custom_only, "仅自定义房间可用");
}
Refusal rounds_only() {
  return refuse(409, errors::room_no_rounds, "自定义房间没有轮次");
}

// Shared by creation and settings, so that a room cannot be changed into something it could not
// have been created as. The first problem found gives the text. A custom room has a free era of
// limited length, while the other kinds must use a preset one.
Verdict check_room_fields(const Room& room) {
  std::size_t name = text_length(room.name);
  if (name == 0) return bad_input("请输入房间名");
  if (name > max_room_name) return bad_input("房间名最长 8 字");
  if (has_controls(room.name) || has_controls(room.era)) return bad_input("名称不能含控制字符");
  if (!is_room_kind(room.kind)) return bad_input("房间类型无效");
  if (room.is_custom()) {
    std::size_t era = text_length(room.era);
    if (era == 0) return bad_input("请填写自定义类型");
    if (era > max_custom_era) return bad_input("自定义类型最多 6 字");
  } else if (!is_preset_era(room.era)) {
    return bad_input("请选择房间纪元");
  }
  // The standard count fits every kind; custom_room_seats is open to custom rooms only.
  bool seats_allowed =
      room.max_members == standard_seats || (room.is_custom() && room.max_members == custom_room_seats);
  if (!seats_allowed) return bad_input("人数上限无效");
  if (!is_recommend_mode(room.recommend_mode)) return bad_input("推荐规则无效");
  return std::nullopt;
}

// An empty value passes, which is how a member clears a field.
Verdict check_slot_text(const std::string& value) {
  if (text_length(value) > max_slot_text) return bad_input("内容过长");
  if (has_controls(value)) return bad_input("内容不能含控制字符");
  return std::nullopt;
}

// A finished or cancelled round leaves the drops of nobody behind.
void clear_drops(RoomSnapshot& room) {
  for (auto& m : room.members) m.drop_name.clear();
}

// Ends the round once everyone who has a relic has reported a drop. With A reported, B holding a
// relic but no drop, and C without a relic, it returns at B; when B reports, C is passed over and
// the round completes. If nobody has a relic, nothing is settled.
void settle_when_all_reported(RoomSnapshot& room, std::int64_t now) {
  bool any_relic = false;
  for (const auto& m : room.members) {
    if (m.relic.empty()) continue;
    any_relic = true;
    if (m.drop_name.empty()) return;
  }
  if (!any_relic) return;
  room.room.round_state = "completed";
  room.room.round_finished_at = now;
}

Verdict change_relic(RoomSnapshot& room, Member& me, const SlotChange& change) {
  if (room.room.is_custom()) return refuse(409, errors::room_custom_only, "自定义房间没有核桃");
  // Relics stay fixed during a round because settle_when_all_reported counts on them to know whose
  // drop is still due.
  if (room.room.round_state == "running") return refuse(409, errors::room_round_running, "本轮进行中，核桃已锁定");
  // An empty refinement is let through, so the choice can be taken back.
  if (change.field == SlotChange::Field::refinement && !change.value.empty() && !is_refinement(change.value)) {
    return bad_input("核桃状态无效");
  }
  (change.field == SlotChange::Field::relic ? me.relic : me.refinement) = change.value;
  // After a settled round, a new relic is the start of the next one.
  if (room.room.round_state == "completed") {
    // A change of refinement alone does this too. Only the drops are cleared: relics and the round
    // number stay, and the finish time remains until continue_round resets it.
    room.room.round_state = "idle";
    clear_drops(room);
  }
  return std::nullopt;
}

}  // namespace

// Counts characters, not bytes, by skipping UTF-8 continuation bytes: "古纪" is six bytes long and
// counts as 2. Limits shown to users as a number of characters rely on this.
std::size_t text_length(std::string_view text) {
  return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// Lower case is refused, not converted: "ABC123" passes and "abc123" does not.
bool valid_room_code(std::string_view code) {
  return code.size() == 6 &&
         std::all_of(code.begin(), code.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Bytes and characters are the same here, as only ASCII letters and digits pass, so size() is
// enough for the limit of twelve.
bool valid_room_password(std::string_view password) {
  return !password.empty() && password.size() <= 12 && std::all_of(password.begin(), password.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

bool is_preset_era(std::string_view era) {
  return one_of(preset_eras, era);
}
bool is_refinement(std::string_view word) {
  return one_of(refinements, word);
}
bool is_recommend_mode(std::string_view mode) {
  return one_of(recommend_modes, mode);
}
bool is_room_kind(std::string_view kind) {
  return one_of(room_kinds, kind);
}

// The pointer leads into the members vector. Adding, erasing or sorting members can leave it
// dangling or on somebody else, so finish with it first.
Member* RoomSnapshot::member(std::int64_t user_id) {
  auto found = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.user_id == user_id; });
  return found == members.end() ? nullptr : &*found;
}

// Reuses the search above. The cast holds only as long as that overload changes nothing.
const Member* RoomSnapshot::member(std::int64_t user_id) const {
  return const_cast<RoomSnapshot*>(this)->member(user_id);
}

Refusal not_in_room() {
  return refuse(403, errors::room_not_member, "你不在该房间中");
}
Refusal room_gone() {
  return refuse(404, errors::room_not_found, "房间不存在或已关闭");
}

Verdict check_new_room(const Room& room) {
  return check_room_fields(room);
}

// Returns the lowest free seat: with 0, 1 and 3 taken of four it gives 2. Seat 0 is a valid
// answer, so callers must test the optional and not the number.
std::optional<int> free_seat(const RoomSnapshot& room) {
  for (int seat = 0; seat < room.room.max_members; ++seat) {
    bool taken =
        std::any_of(room.members.begin(), room.members.end(), [seat](const Member& m) { return m.slot == seat; });
    if (!taken) return seat;
  }
  return std::nullopt;
}

Verdict change_slot(RoomSnapshot& room, std::int64_t user, const SlotChange& change, std::int64_t now) {
  Member* me = room.member(user);
  if (!me) return not_in_room();
  // Covers all four fields, so the cases below judge only what is special to each.
  if (auto bad = check_slot_text(change.value)) return bad;
  switch (change.field) {
    case SlotChange::Field::relic:
    case SlotChange::Field::refinement:
      return change_relic(room, *me, change);
    case SlotChange::Field::drop_name:
      if (room.room.round_state != "running") return refuse(409, errors::room_round_not_running, "本轮开始后填报");
      if (me->relic.empty()) return refuse(409, errors::room_no_relic, "先选择核桃");
      me->drop_name = change.value;
      // Runs after the drop is stored, because this may be the last report the round was waiting
      // for.
      settle_when_all_reported(room, now);
      return std::nullopt;
    case SlotChange::Field::role: {
      if (!room.room.is_custom()) return custom_only();
      std::size_t seat = static_cast<std::size_t>(me->slot);
      // The list may be shorter than the seat count, and both a missing and an empty entry leave
      // the role free. With one required role stored, seat 0 is fixed and seat 1 is open; the host
      // may change their own role even on a fixed seat.
      bool fixed = seat < room.room.required_roles.size() && !room.room.required_roles[seat].empty();
      if (fixed && user != room.room.host_user_id)
        return refuse(409, errors::room_role_fixed, "该座位的职位由房主固定");
      me->role = change.value;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Starts the first round as well as later ones: idle and completed are both accepted, provided
// that every member has a relic.
Verdict continue_round(RoomSnapshot& room, std::int64_t user, std::int64_t now) {
  if (user != room.room.host_user_id) return host_only();
  if (room.room.is_custom()) return rounds_only();
  if (room.room.round_state == "running") return refuse(409, errors::room_round_running, "本轮仍在进行中");
  // The test for no members is needed because any_of is false on an empty list, which would
  // otherwise pass as "all have relics".
  if (room.members.empty() ||
      std::any_of(room.members.begin(), room.members.end(), [](const Member& m) { return m.relic.empty(); })) {
    return refuse(409, errors::room_relics_missing, "还有队友没有录入核桃");
  }
  // Drops left from the last round would count as reports for this one, and the first new report
  // could then end it at once.
  clear_drops(room);
  room.room.round_state = "running";
  room.room.round_number += 1;
  room.room.round_started_at = now;
  room.room.round_finished_at.reset();
  return std::nullopt;
}

// The round is taken back as if it never started: relics and drops are cleared, so that the
// next one starts from a clean table.
Verdict cancel_round(RoomSnapshot& room, std::int64_t user) {
  if (user != room.room.host_user_id) return host_only();
  if (room.room.is_custom()) return rounds_only();
  if (room.room.round_state != "running") return refuse(409, errors::room_round_not_running, "当前没有进行中的轮次");
  for (auto& m : room.members) {
    m.relic.clear();
    m.drop_name.clear();
  }
  room.room.round_state = "idle";
  // Gives the number back: starting round 3 and cancelling it returns to 2, so the next start is
  // round 3 again. The floor keeps it from going below zero.
  room.room.round_number = std::max(0, room.room.round_number - 1);
  room.room.round_started_at.reset();
  room.room.round_finished_at.reset();
  return std::nullopt;
}

Verdict set_required_role(RoomSnapshot& room, std::int64_t user, std::int64_t slot, const std::string& role) {
  if (user != room.room.host_user_id) return host_only();
  if (!room.room.is_custom()) return custom_only();
  // Checked on the 64-bit value before it is used as an index below.
  if (slot < 0 || slot >= room.room.max_members) return bad_input("座位无效");
  if (auto bad = check_slot_text(role)) return bad;
  auto& roles = room.room.required_roles;
  // Only ever grows the list. New entries are empty, meaning no requirement, and the role a seated
  // member already has is left as it is.
  if (roles.size() < static_cast<std::size_t>(room.room.max_members)) roles.resize(room.room.max_members);
  roles[slot] = role;
  return std::nullopt;
}

Verdict move_seat(RoomSnapshot& room, std::int64_t user, std::int64_t slot, std::optional<std::int64_t> who) {
  if (!room.room.is_custom()) return custom_only();
  // Without `who` the caller moves themselves, which any member may do; moving somebody else is
  // for the host.
  std::int64_t moved = who.value_or(user);
  if (moved != user && user != room.room.host_user_id) return host_only();
  if (!room.member(user)) return not_in_room();
  Member* target = room.member(moved);
  if (!target) return refuse(409, errors::room_member_not_found, "该成员不在房间中");
  if (slot < 0 || slot >= room.room.max_members) return bad_input("座位无效");
  if (std::any_of(room.members.begin(), room.members.end(), [slot](const Member& m) { return m.slot == slot; })) {
    return refuse(409, errors::room_seat_taken, "该座位已有人");
  }
  // Must be written before the sort, after which `target` may point at another member.
  target->slot = static_cast<int>(slot);
  std::sort(room.members.begin(), room.members.end(), [](const Member& a, const Member& b) { return a.slot < b.slot; });
  return std::nullopt;
}

Verdict change_settings(RoomSnapshot& room, std::int64_t user, const SettingsChange& change) {
  // One who is no longer seated holds no room to refuse inside of: the page lets go of it.
  if (!room.member(user)) return not_in_room();
  if (user != room.room.host_user_id) return host_only();
  // Works on a copy, so the fields are judged together and a refusal leaves the room untouched.
  // Turning a custom room with a free era into a "storm" room passes only if the same change also
  // brings a preset era.
  Room next = room.room;
  if (change.name) next.name = *change.name;
  if (change.kind) next.kind = *change.kind;
  if (change.era) next.era = *change.era;
  if (change.recommend_mode) next.recommend_mode = *change.recommend_mode;
  if (change.is_public) next.is_public = *change.is_public;
  if (change.join_locked) next.join_locked = *change.join_locked;
  if (change.friend_bypass) next.friend_bypass = *change.friend_bypass;
  if (change.password_hash) next.password_hash = *change.password_hash;
  // Compares values, not whether a field was sent, so a page may send the unchanged era and kind
  // during a round.
  bool round_fields = next.era != room.room.era || next.kind != room.room.kind;
  if (round_fields && next.round_state == "running")
    return refuse(409, errors::room_round_running, "本轮进行中，不能更换纪元");
  // The seat count is fixed at creation; a six-seat room stays a custom room.
  if (!next.is_custom() && next.max_members != standard_seats) {
    return refuse(409, errors::room_seats_fixed, "六人房只能是自定义类型");
  }
  if (auto bad = check_room_fields(next)) return bad;
  room.room = std::move(next);
  return std::nullopt;
}

// The marks of single members are kept apart from this one, so lifting it does not free a member
// who was muted alone.
Verdict mute_all(RoomSnapshot& room, std::int64_t user, bool muted) {
  if (user != room.room.host_user_id) return host_only();
  if (!room.room.is_custom()) return custom_only();
  room.room.chat_muted_all = muted;
  return std::nullopt;
}

Verdict mute_member(RoomSnapshot& room, std::int64_t user, std::int64_t target, bool muted) {
  if (user != room.room.host_user_id) return host_only();
  if (!room.room.is_custom()) return custom_only();
  if (target == user) return bad_input("不能禁言自己");
  Member* member = room.member(target);
  if (!member) return refuse(409, errors::room_member_not_found, "该成员不在房间中");
  member->chat_muted = muted;
  return std::nullopt;
}

Verdict kick(RoomSnapshot& room, std::int64_t user, std::int64_t target) {
  if (user != room.room.host_user_id) return host_only();
  // A host goes by leave or disband, which also close the room; removal here would leave it open
  // without its host.
  if (target == user) return bad_input("不能移出自己");
  if (!room.member(target)) return refuse(409, errors::room_member_not_found, "该成员不在房间中");
  std::erase_if(room.members, [target](const Member& m) { return m.user_id == target; });
  return std::nullopt;
}

// Succeeds without any change for someone already seated, even in a locked or full room. The
// newcomer is taken by value, because the seat is filled in here.
Verdict admit(RoomSnapshot& room, Member newcomer) {
  if (room.member(newcomer.user_id)) return std::nullopt;
  if (room.room.join_locked) return refuse(403, errors::room_join_locked, "房主已开启限制加入，暂时无法进入");
  auto seat = free_seat(room);
  if (!seat) return refuse(409, errors::room_full, "房间已满员，无法加入");
  newcomer.slot = *seat;
  room.members.push_back(std::move(newcomer));
  // The free seat may lie between taken ones: with 0 and 2 taken, the newcomer gets 1 and has to
  // move to the middle.
  std::sort(room.members.begin(), room.members.end(), [](const Member& a, const Member& b) { return a.slot < b.slot; });
  return std::nullopt;
}

Verdict leave(RoomSnapshot& room, std::int64_t user) {
  if (!room.member(user)) return not_in_room();
  // The room does not outlive its host's leaving: there is no handover to another member.
  if (room.room.host_user_id == user) room.room.closed = true;
  std::erase_if(room.members, [user](const Member& m) { return m.user_id == user; });
  return std::nullopt;
}

// Membership is not asked for, so an administrator can close a room without sitting in it.
Verdict disband(RoomSnapshot& room, std::int64_t user, bool is_admin) {
  if (room.room.host_user_id != user && !is_admin)
    return refuse(409, errors::room_host_only, "只有房主或管理员可以解散房间");
  room.room.closed = true;
  return std::nullopt;
}

Verdict say_goodbye(RoomSnapshot& room, std::int64_t user) {
  Member* me = room.member(user);
  if (!me) return not_in_room();
  // last_seen_at is left alone; the mark by itself makes the member away, without waiting for the
  // 75 seconds.
  me->gone = true;
  return std::nullopt;
}

Verdict may_speak(const RoomSnapshot& room, std::int64_t user, bool is_admin) {
  if (!room.room.is_custom()) return refuse(409, errors::room_custom_only, "仅自定义房间可以聊天");
  // Comes before both mute checks, so the host can still speak after muting everyone.
  if (room.room.host_user_id == user || is_admin) return std::nullopt;
  const Member* me = room.member(user);
  // The personal mute is tested first, so a member muted both ways reads the more specific reason.
  if (me && me->chat_muted) return refuse(409, errors::room_chat_muted, "你已被房主禁言");
  if (room.room.chat_muted_all) return refuse(409, errors::room_chat_muted, "房主开启了全员禁言");
  return std::nullopt;
}

// Folds ASCII letters to upper case, so "ab12" and "AB12" open the same room. Setting and checking
// a password must both go through it, or the hashes would not agree.
std::string room_password_key(std::string_view password) {
  std::string key(password);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

}  // namespace cv::service::team
