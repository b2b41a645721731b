/*
 * Binds the admin content paths to their handlers, giving each method and path the staff
 * permission it asks for. The handlers share one Content, through which they reach the database,
 * the clock and the hub.
 */
#include <memory>

#include "service/admin/alias_routes.hpp"
#include "service/admin/content_announce_routes.hpp"
#include "service/admin/content_feature.hpp"
#include "service/admin/content_feedback_routes.hpp"
#include "service/admin/content_title_routes.hpp"
#include "service/admin/settings_routes.hpp"

namespace cv::service::admin {

void register_content_routes(Router& router, Services& services) {
  // Content holds services by reference, so services must outlive the routes registered here; the
  // shared pointer keeps alive the Content alone.
  auto content = std::make_shared<Content>(Content{services});
  router.get("/api/admin/feedback", Access::staff("review.view"), content, on_feedback_list);
  // Marking an item asks for the same permission as reading the inbox.
  router.post("/api/admin/feedback/status", Access::staff("review.view"), content, on_feedback_status);

  // The group is what the handlers read as param(1) and turn into a number unchecked, so the
  // pattern must keep to digits and to a length that fits 64 bits.
  const std::string announcement = "/api/admin/announcements/([0-9]{1,18})";
  router.get("/api/admin/announcements", Access::staff("announces.view"), content, on_announcements);
  router.post("/api/admin/announcements", Access::staff("announces.publish"), content, on_create_announcement);
  router.put(announcement, Access::staff("announces.publish"), content, on_update_announcement);
  router.del(announcement, Access::staff("announces.publish"), content, on_delete_announcement);

  // Titles have no id in their path: list, create, update and delete share one address and differ
  // by method.
  router.get("/api/admin/titles", Access::staff("titles.view"), content, on_titles);
  router.post("/api/admin/titles", Access::staff("titles.manage"), content, on_create_title);
  router.put("/api/admin/titles", Access::staff("titles.manage"), content, on_update_title);
  router.del("/api/admin/titles", Access::staff("titles.manage"), content, on_delete_title);
  router.post("/api/admin/users/titles", Access::staff("titles.manage"), content, on_grant_title);
  router.del("/api/admin/users/titles", Access::staff("titles.manage"), content, on_revoke_title);

  // Reading the settings or the aliases needs the managing permission too, unlike titles and
  // announcements, which have a separate one for viewing.
  router.get("/api/admin/settings", Access::staff("settings.manage"), content, on_settings);
  router.put("/api/admin/settings", Access::staff("settings.manage"), content, on_write_settings);
  router.post("/api/admin/warframes/sync", Access::staff("settings.manage"), content, on_sync_warframes);
  router.get("/api/admin/aliases", Access::staff("settings.manage"), content, on_aliases);
  router.put("/api/admin/aliases", Access::staff("settings.manage"), content, on_write_aliases);
}

}  // namespace cv::service::admin
