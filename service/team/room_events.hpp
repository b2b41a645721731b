#pragma once
// What a room tells its listeners on its event stream, one topic per room.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "service/core/event_hub.hpp"
#include "service/team/room_store.hpp"

namespace cv::service::team {

std::string room_topic(std::int64_t room_id);

// The state as every listener gets it: numbered by the room's version.
Frame state_frame(const RoomSnapshot& room, std::int64_t now);

void publish(EventHub& hub, std::int64_t room_id, const std::string& event, const nlohmann::json& data);

// After a committed change: the new state to everyone left, and "closed" to each member the
// change let go (`reason`), or to everyone when it closed the room ("dissolved").
void announce(EventHub& hub, const Decision& decision, const std::string& reason, std::int64_t now);

}  // namespace cv::service::team
