#pragma once
// What the room routes share for the service's life, and the steps every room handler takes:
// reading the code from the path, answering a refusal or a state, announcing a change.
#include <optional>
#include <string>

#include "service/core/rate_limit.hpp"
#include "service/core/router.hpp"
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

void register_notification_routes(Router& router, Services& services);
void register_room_routes(Router& router, std::shared_ptr<Rooms> rooms);
void register_room_action_routes(Router& router, std::shared_ptr<Rooms> rooms);
void register_room_stream_routes(Router& router, std::shared_ptr<Rooms> rooms);
void register_room_chat_routes(Router& router, std::shared_ptr<Rooms> rooms);
void register_warframe_routes(Router& router);
// Tells a room when a member changes its own status.
void relay_member_status(const std::shared_ptr<Rooms>& rooms);

// The path's room code (group 1); a malformed one is answered with 400 and gives nothing.
std::optional<std::string> room_code(Call& call);
void send_refusal(httplib::Response& res, const Refusal& refusal);
void send_state(Call& call, const RoomSnapshot& room, bool observing);

// A handler of the room routes, bound to what they share.
using RoomHandler = void (*)(Rooms&, Call&);
inline Handler with_rooms(const std::shared_ptr<Rooms>& rooms, RoomHandler handler) {
  return [rooms, handler](Call& call) { handler(*rooms, call); };
}

// Announces a committed change on the stream; `reason` is what members the change let go are
// told. False when it answered a refusal or a failure instead.
bool announce_change(Rooms& rooms, Call& call, const cv::result<Decision>& decision, const std::string& reason);
// Announces the change and answers the new state.
void answer_change(Rooms& rooms, Call& call, const cv::result<Decision>& decision, const std::string& reason = "kicked");

// The open room of the path where the caller may look in: as a member, or as an administrator
// who observes. Answers the refusal itself and gives nothing.
struct Visit {
  RoomSnapshot room;
  bool observing;
};
std::optional<Visit> visit(Rooms& rooms, Call& call, const std::string& code);

}  // namespace cv::service::team
