/*
 * Wires the three title paths to handlers that share one Titles, whose store works on the
 * service's database.
 */
#include <memory>

#include "service/titles/feature.hpp"
#include "service/titles/title_routes.hpp"

namespace cv::service::titles {

void register_routes(Router& router, Services& services) {
  // Braces, because Titles is an aggregate without a constructor.
  auto titles = std::make_shared<Titles>(Titles{TitleStore(services.db)});
  router.get("/api/titles", Access::user, titles, on_catalogue);
  router.get("/api/user/titles", Access::user, titles, on_mine);
  router.put("/api/user/titles", Access::user, titles, on_equip);
}

}  // namespace cv::service::titles
