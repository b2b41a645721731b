#pragma once
// Listing a riven on the market from the riven page: the draft is checked by every rule the
// listing dialog checks and stored as an open fixed-price listing of the caller.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/trade/market.hpp"

namespace cv::service::riven {

// POST /api/riven/listings: the draft (listing_json.hpp) -> the listing.
cv::result<Reply> on_create_listing(trade::Market& market, Call& call);

}  // namespace cv::service::riven
