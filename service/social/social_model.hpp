#pragma once
// The records of the social feature as the stores read and write them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/titles/worn_title.hpp"

namespace cv::service::social {

struct Friendship {
  std::string id;
  std::int64_t requester_id = 0;
  std::int64_t addressee_id = 0;
  std::int64_t created_at = 0;  // Unix ms
  std::optional<std::int64_t> accepted_at;

  bool accepted() const { return accepted_at.has_value(); }
  bool has(std::int64_t user) const { return user == requester_id || user == addressee_id; }
  std::int64_t other(std::int64_t user) const { return user == requester_id ? addressee_id : requester_id; }
};

// What a user shows friends besides being online.
struct Profile {
  bool lfg = false;
  std::string lfg_note;
  std::string signature;
  bool ingame = false;
  std::optional<std::int64_t> last_seen;
};

struct Person {
  std::int64_t id = 0;
  std::string username;
  std::string name;
  std::string manual_status;  // online, busy or away
  Profile profile;
  std::optional<titles::WornTitle> title;
};

// The open room a friend sits in.
struct RoomBrief {
  std::string code;
  std::string name;
  std::string era;
  int members = 0;
  int capacity = 0;
  bool has_password = false;
  bool join_locked = false;
};

struct FriendRow {
  std::string friendship_id;
  Person person;
  std::int64_t friended_at = 0;
  std::optional<std::int64_t> group_id;
  bool watching = false;
  std::int64_t unread = 0;
  std::optional<std::string> last_msg;
  std::optional<std::int64_t> last_msg_at;
  std::optional<RoomBrief> room;
};

struct RequestRow {
  std::string friendship_id;
  Person person;
  bool outgoing = false;
};

struct Group {
  std::int64_t id = 0;
  std::string name;
  int sort = 0;
};

struct DirectMessage {
  std::int64_t id = 0;
  std::int64_t sender_id = 0;
  std::string body;
  std::int64_t created_at = 0;
  std::optional<std::int64_t> read_at;
  bool recalled = false;
};

}  // namespace cv::service::social
