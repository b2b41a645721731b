/*
 * Registers the two signed-in moderation routes on one shared Moderation, whose stores refer to
 * the services' database, so that must outlive the routes.
 */
#include <memory>

#include "service/moderation/feature.hpp"
#include "service/moderation/moderation_routes.hpp"

namespace cv::service::moderation {

void register_routes(Router& router, Services& services) {
  auto moderation = std::make_shared<Moderation>(services);
  router.get("/api/team/moderation/mine", Access::user, moderation, on_my_moderation);
  router.post("/api/team/appeals", Access::user, moderation, on_appeal);
}

}  // namespace cv::service::moderation
