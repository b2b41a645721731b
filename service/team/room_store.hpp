#pragma once
// Rooms and their members in SQLite: SQL only, plain records in, results out. Every change
// runs as load, change in memory, write back, inside one transaction, so the rules never see
// a half-written room and every change counts the room's version on.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "service/core/database.hpp"
#include "service/team/room_model.hpp"
#include "service/team/room_rules.hpp"

namespace cv::service::team {

// What a change came to: refused, or the room as it is now (and as it was before).
struct Decision {
  Verdict refusal;
  RoomSnapshot before;
  RoomSnapshot after;
};

struct ChatMessage {
  std::int64_t id;
  std::int64_t user_id;
  std::string name;
  std::string body;
  std::int64_t created_at;  // Unix ms
};

// Which page of the chat: the newest, those before a time, or those after one.
struct ChatPage {
  int limit;
  std::optional<std::int64_t> before, after;
};

class RoomStore {
 public:
  using Change = std::function<Verdict(RoomSnapshot&)>;

  explicit RoomStore(Database& db) : db_(db) {}

  cv::result<std::optional<RoomSnapshot>> load(const std::string& code);
  // The code of the open room the user sits in.
  cv::result<std::optional<std::string>> code_of_member(std::int64_t user_id);
  // Stores the room under a fresh code from `draw_code` with its host seated; answers it.
  cv::result<RoomSnapshot> create(Room room, Member host, const std::function<std::string()>& draw_code);
  // The user as a newcomer to a room: name and status filled in, seen now.
  cv::result<Member> newcomer(std::int64_t user_id, std::int64_t now);
  // A missing room is refused as gone.
  cv::result<Decision> update(const std::string& code, const Change& change);
  // Open rooms that are public or hold the user, newest first.
  cv::result<std::vector<RoomSnapshot>> lobby(std::int64_t user_id, int limit);

  // A heartbeat: no version, since only the seen time moves. Answers the member as it was.
  cv::result<std::optional<Member>> beat(std::int64_t room_id, std::int64_t user_id, bool visible, bool ingame,
                                         std::int64_t now);

  cv::result<ChatMessage> add_message(std::int64_t room_id, std::int64_t user_id, const std::string& body,
                                      std::int64_t now);
  // Oldest first.
  cv::result<std::vector<ChatMessage>> messages(std::int64_t room_id, const ChatPage& page);

 private:
  Database& db_;
};

}  // namespace cv::service::team
