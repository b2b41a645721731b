#pragma once
// Rooms as pages read them (`RoomState`, `LobbyRoom`, chat messages) and the bodies of the
// room actions as pages send them. Ids go out as text, as every id of the service does, and
// every time as ISO 8601 in UTC with milliseconds.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/team/room_rules.hpp"
#include "service/team/room_store.hpp"
#include "src/common/result.hpp"

namespace cv::service::team {

// Without a heartbeat for this long a member counts as away.
constexpr std::int64_t presence_stale_ms = 75'000;

nlohmann::json to_json(const Room& room);
nlohmann::json to_json(const Member& member, std::int64_t now);
// `observing` absent: the page keeps what it has (state frames, shared by every listener).
nlohmann::json state_json(const RoomSnapshot& room, std::int64_t now, std::optional<bool> observing);
nlohmann::json lobby_json(const RoomSnapshot& room, std::int64_t user_id);
nlohmann::json to_json(const ChatMessage& message);

struct NewRoomForm {
  Room room;  // without id, code, host or times
  std::optional<std::string> password;
};
struct JoinForm {
  std::string code;
  std::optional<std::string> password;
};
// Settings with the password still in clear text: hashing waits until it is known to be needed.
struct SettingsForm {
  SettingsChange change;
  std::optional<std::string> password;  // empty text: remove
};
struct SeatRoleForm {
  std::int64_t slot;
  std::string role;
};
struct MoveSeatForm {
  std::int64_t slot;
  std::optional<std::int64_t> user_id;
};

cv::result<NewRoomForm> new_room_from_json(const nlohmann::json& body);
cv::result<JoinForm> join_from_json(const nlohmann::json& body);
cv::result<SlotChange> slot_change_from_json(const nlohmann::json& body);
cv::result<SettingsForm> settings_from_json(const nlohmann::json& body);
cv::result<SeatRoleForm> seat_role_from_json(const nlohmann::json& body);
cv::result<MoveSeatForm> move_seat_from_json(const nlohmann::json& body);
struct MuteForm {
  std::optional<std::int64_t> user_id;  // absent: everyone
  bool muted;
};
// {muted} for the whole room, {userId, muted} for one member.
cv::result<MuteForm> mute_all_from_json(const nlohmann::json& body);
cv::result<MuteForm> mute_member_from_json(const nlohmann::json& body);
// {userId}: the id as text or as a number.
cv::result<std::int64_t> target_user_from_json(const nlohmann::json& body);
// {body}: trimmed and cut to what a message may hold.
cv::result<std::string> chat_body_from_json(const nlohmann::json& body);

}  // namespace cv::service::team
