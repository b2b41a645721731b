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
  // A user taking a seat, refused by `elsewhere` (given that room's code) when they sit in
  // another open room: checked in the change's own transaction, so two joins at once into two
  // rooms cannot both pass.
  struct Seat {
    std::int64_t user_id;
    std::function<Refusal(const std::string&)> elsewhere;
  };
  cv::result<Decision> seat(const std::string& code, const Seat& seat, const Change& change);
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
  cv::result<Decision> seat_or_update(const std::string& code, const std::optional<Seat>& seat, const Change& change);

  Database& db_;
};

}  // namespace cv::service::team
