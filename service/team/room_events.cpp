/*
 * Builds the frames of a room's event stream and sends them to the room's topic; state frames
 * carry the room's version, other events go unnumbered.
 */
#include "service/team/room_events.hpp"

#include "service/team/room_json.hpp"

namespace cv::service::team {
namespace {

Frame closed_frame(const std::string& reason) {
  return {"closed", nlohmann::json{{"reason", reason}}.dump()};
}

}  // namespace

std::string room_topic(std::int64_t room_id) {
  return "room:" + std::to_string(room_id);
}

Frame state_frame(const RoomSnapshot& room, std::int64_t now) {
  return {"state", state_json(room, now, std::nullopt).dump(), room.room.version};
}

void publish(EventHub& hub, std::int64_t room_id, const std::string& event, const nlohmann::json& data) {
  hub.publish(room_topic(room_id), {event, data.dump()});
}

void announce(EventHub& hub, const Decision& decision, const std::string& reason, std::int64_t now) {
  std::string topic = room_topic(decision.after.room.id);
  // A closed room gets no state frame: the whole topic is finished, whichever members left.
  if (decision.after.room.closed) return hub.finish(topic, std::nullopt, closed_frame("dissolved"));
  hub.publish(topic, state_frame(decision.after, now));
  for (const auto& old : decision.before.members) {
    // Members before the change who are missing after it were let go; only their streams end.
    if (!decision.after.member(old.user_id)) hub.finish(topic, old.user_id, closed_frame(reason));
  }
}

}  // namespace cv::service::team
