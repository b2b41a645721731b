#include <memory>

#include "service/riven/feature.hpp"
#include "service/riven/listing_routes.hpp"
#include "service/riven/ocr_image.hpp"
#include "service/riven/ocr_routes.hpp"

namespace cv::service::riven {

void register_routes(Router& router, Services& services) {
  router.post_bytes("/api/riven/ocr", max_image_bytes, Access::open, std::make_shared<Ocr>(services.clock), on_ocr);
  auto listings = std::make_shared<Listings>(Listings{ListingStore(services.db), services.clock});
  router.post("/api/riven/listings", Access::user, listings, on_create_listing);
}

}  // namespace cv::service::riven
