#pragma once
// What the room routes share for the service's life, and the steps every room handler takes:
// reading the code from the path, answering a state, announcing a change.
#include <optional>
#include <string>

#include "service/core/call.hpp"
#include "service/core/rate_limit.hpp"
#include "service/core/reply.hpp"
#include "service/core/services.hpp"
#include "service/team/room_store.hpp"

namespace cv::service::team {

struct Rooms {
  explicit Rooms(Services& s) : services(s), store(s.db) {}

  Services& services;
  RoomStore store;
  // Per user: how often codes may be checked and rooms joined, against code guessing.
  RateLimit join_checks{30, 60};
  RateLimit joins{10, 60};
  // Per user and code: wrong passwords before the code locks for that user, and how long the
  // window runs: the fifth wrong guess within five minutes locks until the first is five minutes old.
  RateLimit wrong_passwords{5, 300};
  RateLimit chat_sends{20, 60};
};

// The path's room code (group 1); nothing when it is malformed (see bad_room_code).
std::optional<std::string> room_code(const Call& call);
Refusal bad_room_code();
// A fresh code for a new room: six of A-Z and 0-9, drawn uniformly.
std::string draw_room_code();
// {error, code, roomCode}: the page goes to the room the user is already in.
Refusal already_in_room(const std::string& code);
Reply state_reply(const Rooms& rooms, const RoomSnapshot& room, bool observing);

// Announces a committed change on the stream; `reason` is what members the change let go are
// told. Answers the refusal instead when the rules refused it.
cv::result<Verdict> announce_change(Rooms& rooms, const cv::result<Decision>& decision, const std::string& reason);
// Announces the change and answers the new state.
cv::result<Reply> answer_change(Rooms& rooms, const Call& call, const cv::result<Decision>& decision,
                                const std::string& reason = "kicked");

// The open room of the path where the caller may look in: as a member, or as an administrator
// who observes; or why not.
struct Visit {
  std::optional<RoomSnapshot> room;
  bool observing = false;
  Verdict refusal;
};
cv::result<Visit> visit(Rooms& rooms, const Call& call, const std::string& code);

}  // namespace cv::service::team
