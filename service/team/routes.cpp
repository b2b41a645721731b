/*
 * Wires the team feature's HTTP paths to their handlers once, at start-up. Each group of routes
 * gets one shared state object, which the router hands to the handler together with the call. The
 * rooms object is also passed into the round records and the moderation state, so these groups
 * work on the same store and rate-limit counters. Every route here asks for Access::user; finer
 * rights, such as being a member, are left to the handlers. Within the room paths the order of
 * registration matters.
 */
#include <memory>

#include "service/team/feature.hpp"
#include "service/team/history_routes.hpp"
#include "service/team/moderation_routes.hpp"
#include "service/team/notification_routes.hpp"
#include "service/team/room_action_routes.hpp"
#include "service/team/room_chat_routes.hpp"
#include "service/team/room_routes.hpp"
#include "service/team/room_stream_routes.hpp"
#include "service/team/warframe_routes.hpp"

namespace cv::service::team {

void register_routes(Router& router, Services& services) {
  // The three notification routes share this one store over the service's database.
  auto notifications = std::make_shared<NotificationStore>(services.db);
  router.get("/api/team/notifications", Access::user, notifications, on_notifications);
  router.post("/api/team/notifications/read", Access::user, notifications, on_notifications_read);
  router.post("/api/team/notifications/delete", Access::user, notifications, on_notifications_delete);

  // One object for the whole service: its rate limits count across requests, so a second Rooms
  // would give users a second allowance.
  auto rooms = std::make_shared<Rooms>(services);
  // The literal paths first: the patterns after them would take "join" for a room code.
  router.get("/api/team/lobby", Access::user, rooms, on_lobby);
  router.post("/api/team/rooms", Access::user, rooms, on_create);
  // Has to stay above the room patterns, since "join" also fits ([^/]+).
  router.post("/api/team/rooms/join", Access::user, rooms, on_join);
  router.get("/api/team/rooms/([^/]+)/join-check", Access::user, rooms, on_join_check);
  // ([^/]+) stops at the next slash, so the code is one path segment. It also lets malformed codes
  // through to the handler, where room_code turns them away with a 400 of their own.
  router.get("/api/team/rooms/([^/]+)", Access::user, rooms, on_state);
  router.post("/api/team/rooms/([^/]+)/leave", Access::user, rooms, on_leave);
  router.post("/api/team/rooms/([^/]+)/disband", Access::user, rooms, on_disband);
  router.post("/api/team/rooms/([^/]+)/goodbye", Access::user, rooms, on_goodbye);
  router.post("/api/team/rooms/([^/]+)/heartbeat", Access::user, rooms, on_heartbeat);

  router.post("/api/team/rooms/([^/]+)/slot", Access::user, rooms, on_slot);
  router.post("/api/team/rooms/([^/]+)/slot-role", Access::user, rooms, on_slot_role);
  router.post("/api/team/rooms/([^/]+)/move-seat", Access::user, rooms, on_move_seat);
  router.post("/api/team/rooms/([^/]+)/continue", Access::user, rooms, on_continue);
  router.post("/api/team/rooms/([^/]+)/cancel", Access::user, rooms, on_cancel);
  router.post("/api/team/rooms/([^/]+)/settings", Access::user, rooms, on_settings);
  router.post("/api/team/rooms/([^/]+)/kick", Access::user, rooms, on_kick);
  router.post("/api/team/rooms/([^/]+)/chat-mute", Access::user, rooms, on_mute_all);
  router.post("/api/team/rooms/([^/]+)/member-mute", Access::user, rooms, on_mute_member);

  // Registered with stream rather than get: on_events answers with a StreamOpening, not a finished
  // Reply.
  router.stream("/api/team/rooms/([^/]+)/events", Access::user, rooms, on_events);
  router.get("/api/team/rooms/([^/]+)/messages", Access::user, rooms, on_messages);
  router.post("/api/team/rooms/([^/]+)/messages", Access::user, rooms, on_send);
  // Takes no router and adds no path; it ties status changes to the rooms object made above, so it
  // must come after it.
  relay_member_status(rooms);

  // The braces build the aggregate first and make_shared then moves it in. It holds the same rooms
  // pointer, so the room-scoped history routes see the same rooms as the handlers above.
  auto records = std::make_shared<RoundRecords>(RoundRecords{rooms, HistoryStore(services.db)});
  router.get("/api/team/rooms/([^/]+)/history", Access::user, records, on_room_history);
  router.get("/api/team/rooms/([^/]+)/selections", Access::user, records, on_room_selections);
  router.post("/api/team/rooms/([^/]+)/selections", Access::user, records, on_room_toggle);
  router.post("/api/team/rooms/([^/]+)/stock-mine", Access::user, records, on_room_stock);
  router.get("/api/user/rounds", Access::user, records, on_run_record);
  // Here the captured segment names a history record, not a room code.
  router.get("/api/team/history/([^/]+)", Access::user, records, on_record_detail);
  router.post("/api/team/history/([^/]+)/selections", Access::user, records, on_record_toggle);
  router.post("/api/team/history/([^/]+)/stock-mine", Access::user, records, on_record_stock);
  router.post("/api/team/history/([^/]+)/auto-select", Access::user, records, on_record_auto_select);

  auto moderation = std::make_shared<Moderation>(rooms);
  router.get("/api/team/blocks", Access::user, moderation, on_blocks);
  router.post("/api/team/blocks", Access::user, moderation, on_block);
  router.del("/api/team/blocks", Access::user, moderation, on_unblock);
  router.post("/api/team/ratings", Access::user, moderation, on_rate);

  // The list is built once, during registration, and shared as const, so requests read it without
  // building or changing it.
  router.get("/api/team/warframes", Access::user, std::make_shared<const nlohmann::json>(warframe_list()),
             on_warframes);
}

}  // namespace cv::service::team
