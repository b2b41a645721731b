#pragma once
// Reading the riven market: the board's pages, one listing, and the caller's own shelf.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/trade/market.hpp"

namespace cv::service::riven {

constexpr int board_page_size = 100;
// The newest of each kind on a shelf; older ones stay in the records.
constexpr std::int64_t shelf_length = 100;

// GET /api/riven/listings?family=&status=&page= -> {items, page, pageSize, total}; status is
// "active" (open and claimed, the default) or one status; pages count from 1.
cv::result<Reply> on_list(trade::Market& market, Call& call);
// GET /api/riven/listings/<id> -> {listing}
cv::result<Reply> on_listing(trade::Market& market, Call& call);
// GET /api/riven/my-listings -> {items, deals, flakes}: the caller's listings and the ones the
// caller holds a claim on, the caller's riven deals and the flakes the caller was party to.
cv::result<Reply> on_my_listings(trade::Market& market, Call& call);

}  // namespace cv::service::riven
