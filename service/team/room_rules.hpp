#pragma once
// Every rule of a room that the pages check, checked again here: pure functions that change a
// snapshot in memory or say why they refuse.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/core/reply.hpp"
#include "service/team/room_model.hpp"

namespace cv::service::team {

// Six characters of A-Z and 0-9, exactly as pages send them.
bool valid_room_code(std::string_view code);
bool is_preset_era(std::string_view era);
bool is_refinement(std::string_view word);
bool is_recommend_mode(std::string_view mode);
bool is_room_kind(std::string_view kind);
// The room password pages allow: 1 to 12 letters and digits.
bool valid_room_password(std::string_view password);
// Length in code points, as pages count a name.
std::size_t text_length(std::string_view text);

constexpr int standard_seats = 4;
constexpr int custom_room_seats = 6;
constexpr std::size_t max_room_name = 8;
constexpr std::size_t max_custom_era = 6;

// A room about to be made: its own fields checked, the host seated.
Verdict check_new_room(const Room& room);
std::optional<int> free_seat(const RoomSnapshot& room);

struct SlotChange {
  enum class Field { relic, refinement, drop_name, role };
  Field field;
  std::string value;  // empty clears
};

// Fields a host may change; absent ones stay.
struct SettingsChange {
  std::optional<std::string> name, era, kind, recommend_mode;
  std::optional<bool> is_public, join_locked, friend_bypass;
  // Outer: whether the password changes; inner: the new hash, or none to remove it.
  std::optional<std::optional<std::string>> password_hash;
};

Verdict change_slot(RoomSnapshot& room, std::int64_t user, const SlotChange& change, std::int64_t now);
Verdict continue_round(RoomSnapshot& room, std::int64_t user, std::int64_t now);
Verdict cancel_round(RoomSnapshot& room, std::int64_t user);
Verdict set_required_role(RoomSnapshot& room, std::int64_t user, std::int64_t slot, const std::string& role);
Verdict move_seat(RoomSnapshot& room, std::int64_t user, std::int64_t slot, std::optional<std::int64_t> who);
Verdict change_settings(RoomSnapshot& room, std::int64_t user, const SettingsChange& change);
// Custom rooms: the host mutes everyone but the host, or one member.
Verdict mute_all(RoomSnapshot& room, std::int64_t user, bool muted);
Verdict mute_member(RoomSnapshot& room, std::int64_t user, std::int64_t target, bool muted);
Verdict kick(RoomSnapshot& room, std::int64_t user, std::int64_t target);
// Seats a new member; the caller has checked the password.
Verdict admit(RoomSnapshot& room, Member newcomer);
// The member leaves its seat; the host's leave closes the room for everyone.
Verdict leave(RoomSnapshot& room, std::int64_t user);
// The host or an administrator closes the room.
Verdict disband(RoomSnapshot& room, std::int64_t user, bool is_admin);
// The application quits: the member stays seated but is away until its next heartbeat.
Verdict say_goodbye(RoomSnapshot& room, std::int64_t user);
// Whether the caller may send to the room's chat: the host and administrators always may.
Verdict may_speak(const RoomSnapshot& room, std::int64_t user, bool is_admin);

// Room passwords are made of upper-case letters and digits, so a password typed in another
// letter case is the same password: it is hashed and checked in this form.
std::string room_password_key(std::string_view password);

Refusal not_in_room();
Refusal room_gone();

}  // namespace cv::service::team
