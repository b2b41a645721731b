#pragma once
// Listing a riven on the market from the riven page: the draft is checked by every rule the
// listing dialog checks and stored as an open fixed-price listing of the caller.
#include "service/core/call.hpp"
#include "service/core/clock.hpp"
#include "service/core/reply.hpp"
#include "service/riven/listing_store.hpp"

namespace cv::service::riven {

struct Listings {
  ListingStore store;
  Clock& clock;
};

// The draft (listing_json.hpp) -> the listing.
cv::result<Reply> on_create_listing(Listings& listings, Call& call);

}  // namespace cv::service::riven
