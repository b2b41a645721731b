/*
 * Creates the feature's single Social object and binds its paths to the handlers. Each
 * registration gets the same shared pointer, so presence, pending knocks and turn limits are
 * common to all routes, and what one handler records another can see. The order of registration
 * matters where a literal path and a pattern overlap.
 */
#include <memory>

#include "service/social/feature.hpp"
#include "service/social/friend_routes.hpp"
#include "service/social/group_routes.hpp"
#include "service/social/me_routes.hpp"
#include "service/social/message_routes.hpp"
#include "service/social/report_routes.hpp"
#include "service/social/room_routes.hpp"
#include "service/social/stream_routes.hpp"

namespace cv::service::social {

void register_routes(Router& router, Services& services) {
  auto social = std::make_shared<Social>(services);
  router.stream("/api/me/events", Access::user, social, on_user_events);
  // These two hooks take the same object as the routes, so they act on the presence and profiles
  // the handlers use.
  relay_status_changes(social);
  record_last_seen_at_stop(social);

  // Every route here asks for Access::user, which handlers rely on: they read call.user() without
  // checking that someone is signed in.
  router.post("/api/me/state", Access::user, social, on_state);
  router.post("/api/me/lfg", Access::user, social, on_lfg);
  router.post("/api/me/signature", Access::user, social, on_signature);
  router.get("/api/me/notification-prefs", Access::user, social, on_prefs);
  router.put("/api/me/notification-prefs", Access::user, social, on_put_prefs);

  // The literal paths first: the patterns after them would take "groups" for a friendship id.
  router.get("/api/friends", Access::user, social, on_friends);
  router.get("/api/friends/recent", Access::user, social, on_recent);
  router.post("/api/friends/request", Access::user, social, on_request);
  router.post("/api/friends/squad", Access::user, social, on_squad);
  router.post("/api/friends/groups", Access::user, social, on_group_create);
  router.post("/api/friends/groups/member", Access::user, social, on_group_move);
  // PUT /api/friends/groups/watch fits this pattern and the watch one further down; coming first,
  // this one takes it as the group "watch". The capture stops at a slash, so it covers exactly one
  // path segment.
  router.put("/api/friends/groups/([^/]+)", Access::user, social, on_group_rename);
  router.del("/api/friends/groups/([^/]+)", Access::user, social, on_group_delete);

  router.post("/api/friends/([^/]+)/accept", Access::user, social, on_accept);
  router.post("/api/friends/([^/]+)/decline", Access::user, social, on_decline);
  router.post("/api/friends/([^/]+)/invite", Access::user, social, on_invite);
  router.del("/api/friends/([^/]+)", Access::user, social, on_remove);
  router.put("/api/friends/([^/]+)/watch", Access::user, social, on_watch);
  router.get("/api/friends/([^/]+)/messages", Access::user, social, on_messages);
  router.post("/api/friends/([^/]+)/messages", Access::user, social, on_send);
  router.post("/api/friends/([^/]+)/messages/recall", Access::user, social, on_recall);
  router.post("/api/friends/([^/]+)/messages/clear", Access::user, social, on_clear);
  router.post("/api/friends/([^/]+)/read", Access::user, social, on_read);
  router.post("/api/friends/([^/]+)/typing", Access::user, social, on_typing);

  // These paths lie under /api/team but are served from here because they need friendships and
  // knocks. The captured segment is the room code, which the handlers read through
  // team::room_code.
  router.post("/api/team/rooms/([^/]+)/knock", Access::user, social, on_knock);
  router.post("/api/team/rooms/([^/]+)/knock-resolve", Access::user, social, on_knock_resolve);
  router.post("/api/team/reports", Access::user, social, on_report);
}

}  // namespace cv::service::social
