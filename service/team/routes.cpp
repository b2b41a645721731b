#include "service/team/feature.hpp"
#include "service/team/rooms.hpp"

namespace cv::service::team {

void register_routes(Router& router, Services& services) {
  register_notification_routes(router, services);
  auto rooms = std::make_shared<Rooms>(services);
  // The literal paths first: the patterns after them would take "join" for a room code.
  register_room_routes(router, rooms);
  register_room_action_routes(router, rooms);
  register_room_stream_routes(router, rooms);
  register_room_chat_routes(router, rooms);
  register_warframe_routes(router);
  relay_member_status(rooms);
}

}  // namespace cv::service::team
