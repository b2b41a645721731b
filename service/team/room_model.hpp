#pragma once
// A team room as the service keeps it: plain records that the rules change in memory and the
// store reads and writes whole.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/titles/worn_title.hpp"

namespace cv::service::team {

struct Room {
  std::int64_t id = 0;
  std::string code;
  std::string name;
  std::string kind = "starchart";  // starchart, storm or custom
  std::string era;
  std::int64_t host_user_id = 0;
  int max_members = 4;
  std::string round_state = "idle";  // idle, running, completed
  int round_number = 0;
  std::optional<std::int64_t> round_started_at;  // Unix ms
  std::optional<std::int64_t> round_finished_at;
  std::int64_t created_at = 0;
  std::string recommend_mode = "platinum";
  std::vector<std::string> required_roles;  // by seat; custom rooms
  bool chat_muted_all = false;
  bool is_public = true;
  bool join_locked = false;
  bool friend_bypass = false;
  std::optional<std::string> password_hash;
  // Counts every change, so that state frames can be put in order.
  std::uint64_t version = 0;
  // Set by a change that ends the room: its members are let go and its code freed.
  bool closed = false;

  bool is_custom() const { return kind == "custom"; }
};

struct Member {
  std::int64_t user_id = 0;
  std::string name;
  std::string manual_status = "online";
  int slot = 0;
  std::string relic;
  std::string refinement;
  std::string drop_name;
  std::string role;
  bool chat_muted = false;
  std::int64_t last_seen_at = 0;  // Unix ms
  bool ingame = false;
  bool visible = true;
  // Said goodbye (the application quit): away until the next heartbeat.
  bool gone = false;
  std::optional<titles::WornTitle> title;
};

struct RoomSnapshot {
  Room room;
  std::vector<Member> members;  // by seat

  Member* member(std::int64_t user_id);
  const Member* member(std::int64_t user_id) const;
};

}  // namespace cv::service::team
