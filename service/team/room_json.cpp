/*
 * Turns room records into the JSON that pages receive, and request bodies into typed forms for the
 * room actions. On the way out, state_json gives a whole room with its members as of one moment,
 * while lobby_json reduces the same snapshot to a summary for one viewer. On the way in, a parser
 * returns either a complete form or the text of a problem, and nothing here touches the store.
 * Seat numbers pass through unchecked, because only the rules that change a room know how many
 * seats it has.
 */
#include "service/team/room_json.hpp"

#include "service/core/time_json.hpp"
#include "service/credit/credit_store.hpp"

#include "service/core/clock.hpp"
#include "service/core/request.hpp"
#include "service/core/text_controls.hpp"
#include "service/titles/title_json.hpp"

namespace cv::service::team {
namespace {

using nlohmann::json;

// A message sent is cut to this many characters, as the page cuts it.
constexpr std::size_t max_chat_chars = 200;

// Counts UTF-8 characters by their first bytes (continuation bytes look like 10xxxxxx) and cuts
// just before character count + 1, so a character is never split. With count 2, "房a间" has first
// bytes at 0, 3 and 4; the third one finds `seen` at 2 and the result is the four bytes "房a". A
// text of exactly `count` characters comes back whole.
std::string first_chars(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool starts_char = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts_char && seen++ == count) return std::string(text.substr(0, i));
  }
  return std::string(text);
}

// Keeps three outcomes apart: an error for a value text_field rejects, an empty optional when the
// key is missing or null, and otherwise the text. An empty text is still passed on as a text, so
// the callers must treat it as no password themselves.
cv::result<std::optional<std::string>> password_field(const json& body) {
  auto found = body.find("password");
  if (found == body.end() || found->is_null()) return std::optional<std::string>{};
  auto text = text_field(body, "password");
  if (!text) return cv::fail(text.error());
  return std::optional<std::string>{std::move(*text)};
}

}  // namespace

json to_json(const Room& r) {
  // A custom room gets exactly one entry per seat, because the stored list may be shorter than the
  // seat count until a role is set: one stored role in a six-seat room goes out as that role and
  // five empty texts. Other kinds send an empty list.
  json roles = r.is_custom() ? json(r.required_roles) : json::array();
  if (r.is_custom()) roles.get_ref<json::array_t&>().resize(r.max_members, "");
  return {{"id", std::to_string(r.id)},
          {"code", r.code},
          {"name", r.name},
          {"kind", r.kind},
          {"era", r.era},
          {"hostUserId", std::to_string(r.host_user_id)},
          {"maxMembers", r.max_members},
          {"roundState", r.round_state},
          {"roundNumber", r.round_number},
          {"roundStartedAt", iso_time_or_null(r.round_started_at)},
          {"roundFinishedAt", iso_time_or_null(r.round_finished_at)},
          {"createdAt", iso_utc_millis(r.created_at)},
          {"recommendMode", r.recommend_mode},
          {"requiredRoles", roles},
          {"chatMutedAll", r.chat_muted_all},
          {"isPublic", r.is_public},
          {"joinLocked", r.join_locked},
          {"friendBypass", r.friend_bypass},
          {"hasPassword", r.password_hash.has_value()}};
}

// The away mark depends on `now`: a member last seen 75 000 ms ago is still present, one seen 75
// 001 ms ago is away, and `gone` makes the member away at once.
json to_json(const Member& m, std::int64_t now) {
  return {{"userId", std::to_string(m.user_id)},
          {"name", m.name},
          {"slot", m.slot},
          {"relic", m.relic},
          {"refinement", m.refinement},
          {"dropName", m.drop_name},
          {"role", m.role},
          {"chatMuted", m.chat_muted},
          {"manualStatus", m.manual_status},
          {"lastSeenAt", iso_utc_millis(m.last_seen_at)},
          {"ingame", m.ingame},
          {"away", m.gone || now - m.last_seen_at > presence_stale_ms},
          {"creditBadge", credit::badge_of(m.credit)},
          {"title", titles::worn_json(m.title)}};
}

json state_json(const RoomSnapshot& snapshot, std::int64_t now, std::optional<bool> observing) {
  json members = json::array();
  json hidden = json::array();
  for (const auto& m : snapshot.members) {
    members.push_back(to_json(m, now));
    // Hidden members stay in the member list as well; this second list only names them by id, in
    // the same text form as userId.
    if (!m.visible) hidden.push_back(std::to_string(m.user_id));
  }
  json state = {{"room", to_json(snapshot.room)},
                {"members", std::move(members)},
                {"hidden", std::move(hidden)},
                {"serverNow", iso_utc_millis(now)}};
  // The key is left out rather than sent as null, so a reader can tell "not said" from false.
  if (observing) state["observing"] = *observing;
  return state;
}

json lobby_json(const RoomSnapshot& snapshot, std::int64_t user_id) {
  const Room& r = snapshot.room;
  json roles = json::array();
  if (r.is_custom()) {
    for (int seat = 0; seat < r.max_members; ++seat) {
      // required_roles may have fewer entries than the room has seats, so the index is checked
      // first and a missing entry reads as no requirement.
      std::string required = static_cast<std::size_t>(seat) < r.required_roles.size() ? r.required_roles[seat] : "";
      // A seat counts as filled only when its member has also stated a role; someone sitting there
      // without one leaves it false.
      bool filled = false;
      for (const auto& m : snapshot.members) filled = filled || (m.slot == seat && !m.role.empty());
      roles.push_back({{"slot", seat}, {"required", required}, {"filled", filled}});
    }
  }
  return {{"code", r.code},
          {"name", r.name},
          {"era", r.era},
          {"kind", r.kind},
          {"roundState", r.round_state},
          {"roundNumber", r.round_number},
          {"memberCount", snapshot.members.size()},
          {"maxMembers", r.max_members},
          {"hasPassword", r.password_hash.has_value()},
          {"joinLocked", r.join_locked},
          {"roles", std::move(roles)},
          {"isMine", snapshot.member(user_id) != nullptr}};
}

json to_json(const ChatMessage& message) {
  return {{"id", std::to_string(message.id)},
          {"userId", std::to_string(message.user_id)},
          {"name", message.name},
          {"body", message.body},
          {"createdAt", iso_utc_millis(message.created_at)}};
}

// Reads every field before judging any of them, then fills in defaults and lets check_new_room
// judge the finished room. A body with only a name and an era thus becomes a public, unlocked
// "starchart" room with the standard seats. Fields not read here, such as recommend_mode, keep the
// defaults of Room.
cv::result<NewRoomForm> new_room_from_json(const json& body) {
  NewRoomForm form;
  auto name = trimmed_text_field(body, "name");
  auto kind = optional_field(body, "kind", text_field);
  auto era = trimmed_text_field(body, "era");
  auto is_public = optional_field(body, "isPublic", bool_field);
  auto lock_join = optional_field(body, "lockJoin", bool_field);
  auto seats = optional_field(body, "maxMembers", integer_field);
  auto password = password_field(body);
  // Must come before the fields are dereferenced below, since a failed result holds no value.
  if (auto problem = first_error(name, kind, era, is_public, lock_join, seats, password)) return cv::fail(*problem);
  // `*password` is the optional inside the result, so this reads: given, not empty, and badly
  // formed. An empty text skips the check and later leaves form.password unset.
  if (*password && !password->value().empty() && !valid_room_password(**password)) {
    return cv::fail("房间密码需为 1-12 位字母或数字，不支持中文");
  }
  form.room.name = std::move(*name);
  form.room.kind = kind->value_or("starchart");
  form.room.era = std::move(*era);
  form.room.is_public = is_public->value_or(true);
  form.room.join_locked = lock_join->value_or(false);
  form.room.max_members = static_cast<int>(seats->value_or(standard_seats));
  if (*password && !password->value().empty()) form.password = std::move(**password);
  if (auto bad = check_new_room(form.room)) return cv::fail(bad->text);
  return form;
}

cv::result<JoinForm> join_from_json(const json& body) {
  auto code = text_field(body, "code");
  if (!code) return cv::fail(code.error());
  auto password = password_field(body);
  if (!password) return cv::fail(password.error());
  JoinForm form{std::move(*code), std::move(*password)};
  // With an empty text turned into no password, on_join answers that one is needed and does not
  // count a wrong guess.
  if (form.password && form.password->empty()) form.password.reset();
  return form;
}

// Accepts a body that names exactly one of the four keys. {"relic", "role"} is refused when the
// loop reaches the second key, and a body with none of them is refused after the loop, so
// change_slot has a single field to judge.
cv::result<SlotChange> slot_change_from_json(const json& body) {
  static constexpr std::pair<std::string_view, SlotChange::Field> fields[] = {
      {"relic", SlotChange::Field::relic},
      {"refinement", SlotChange::Field::refinement},
      {"dropName", SlotChange::Field::drop_name},
      {"role", SlotChange::Field::role}};
  std::optional<SlotChange> change;
  for (const auto& [key, field] : fields) {
    if (!has_field(body, key)) continue;
    if (change) return cv::fail("一次只能修改一项");
    auto value = trimmed_text_field(body, key);
    if (!value) return cv::fail(value.error());
    change = SlotChange{field, std::move(*value)};
  }
  if (!change) return cv::fail("缺少要修改的内容");
  return std::move(*change);
}

// Absent fields stay absent in the change, and change_settings then leaves those parts of the room
// alone. The clear password travels beside the change, not in it, so whoever applies the form has
// to hash it first.
cv::result<SettingsForm> settings_from_json(const json& body) {
  SettingsForm form;
  auto& c = form.change;
  auto name = optional_field(body, "name", trimmed_text_field);
  auto era = optional_field(body, "era", trimmed_text_field);
  auto kind = optional_field(body, "kind", text_field);
  auto mode = optional_field(body, "recommendMode", text_field);
  auto is_public = optional_field(body, "isPublic", bool_field);
  auto join_locked = optional_field(body, "joinLocked", bool_field);
  auto friend_bypass = optional_field(body, "friendBypass", bool_field);
  auto password = optional_field(body, "password", text_field);
  if (auto problem = first_error(name, era, kind, mode, is_public, join_locked, friend_bypass, password)) {
    return cv::fail(*problem);
  }
  c.name = *name, c.era = *era, c.kind = *kind, c.recommend_mode = *mode;
  c.is_public = *is_public, c.join_locked = *join_locked, c.friend_bypass = *friend_bypass;
  form.password = *password;
  // The empty text must pass this check, because it is the request to remove the password and
  // valid_room_password refuses it.
  if (form.password && !form.password->empty() && !valid_room_password(*form.password)) {
    return cv::fail("房间密码需为 1-12 位字母或数字，不支持中文");
  }
  return form;
}

cv::result<SeatRoleForm> seat_role_from_json(const json& body) {
  auto slot = integer_field(body, "slot");
  if (!slot) return cv::fail(slot.error());
  auto role = trimmed_text_field(body, "role");
  if (!role) return cv::fail(role.error());
  return SeatRoleForm{*slot, std::move(*role)};
}

cv::result<MoveSeatForm> move_seat_from_json(const json& body) {
  auto slot = integer_field(body, "slot");
  if (!slot) return cv::fail(slot.error());
  // Without a userId the optional stays empty, and move_seat then takes the caller as the one to
  // move.
  auto who = optional_field(body, "userId", id_field);
  if (!who) return cv::fail(who.error());
  return MoveSeatForm{*slot, *who};
}

cv::result<MuteForm> mute_all_from_json(const json& body) {
  auto muted = bool_field(body, "muted");
  if (!muted) return cv::fail(muted.error());
  return MuteForm{std::nullopt, *muted};
}

cv::result<MuteForm> mute_member_from_json(const json& body) {
  auto who = id_field(body, "userId");
  auto muted = bool_field(body, "muted");
  if (auto problem = first_error(who, muted)) return cv::fail(*problem);
  return MuteForm{*who, *muted};
}

cv::result<std::int64_t> target_user_from_json(const json& body) {
  return id_field(body, "userId");
}

// The order matters: controls go first, since removing them can leave blanks at the ends, then the
// trim, then the test for emptiness. The cut comes last, so that leading blanks do not use up any
// of the 200 characters.
cv::result<std::string> chat_body_from_json(const json& body) {
  auto text = text_field(body, "body");
  if (!text) return text;
  // Line breaks are a message's own; other controls would only change how it is drawn.
  std::string kept(trim(without_controls(*text)));
  if (kept.empty()) return cv::fail("消息不能为空");
  return first_chars(kept, max_chat_chars);
}

}  // namespace cv::service::team
