/*
 * Binds each riven endpoint to its handler and to the state that handler works on: image
 * recognition gets an object of its own, while the listing routes all hold one market. Looking at
 * listings is open to guests; creating, claiming and settling them, and the caller's own list,
 * need a user.
 */
#include <memory>

#include "service/riven/board_routes.hpp"
#include "service/riven/claim_routes.hpp"
#include "service/riven/feature.hpp"
#include "service/riven/listing_routes.hpp"
#include "service/riven/ocr_image.hpp"
#include "service/riven/ocr_routes.hpp"

namespace cv::service::riven {

void register_routes(Router& router, Services& services) {
  router.post_bytes("/api/riven/ocr", max_image_bytes, Access::open, std::make_shared<Ocr>(services.clock), on_ocr);
  // The riven market shares the item market's presence, deadlines and notices.
  auto market = std::make_shared<trade::Market>(services);
  router.get("/api/riven/listings", Access::open, market, on_list);
  router.post("/api/riven/listings", Access::user, market, on_create_listing);
  // The captured id is one path segment, so it can neither be empty nor contain a slash.
  router.get("/api/riven/listings/([^/]+)", Access::open, market, on_listing);
  router.post("/api/riven/listings/([^/]+)/claim", Access::user, market, on_claim);
  router.post("/api/riven/listings/([^/]+)/release", Access::user, market, on_release);
  router.post("/api/riven/listings/([^/]+)/done", Access::user, market, on_done);
  router.post("/api/riven/listings/([^/]+)/cancel", Access::user, market, on_cancel);
  router.get("/api/riven/my-listings", Access::user, market, on_my_listings);
}

}  // namespace cv::service::riven
