/*
 * Connects the two announcement endpoints to their handlers: anyone may list, but marking as seen
 * needs a signed-in user.
 */
#include <memory>

#include "service/announce/announce_routes.hpp"
#include "service/announce/feature.hpp"

namespace cv::service::announce {

void register_routes(Router& router, Services& services) {
  // One bundle serves both routes, kept alive by the shared pointer.
  auto announcements = std::make_shared<Announcements>(Announcements{AnnounceStore(services.db), services.clock});
  router.get("/api/announcements", Access::open, announcements, on_list);
  router.post("/api/announcements/seen", Access::user, announcements, on_seen);
}

}  // namespace cv::service::announce
