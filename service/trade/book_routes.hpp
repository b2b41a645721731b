#pragma once
// What the market shows: the feed, one item's book and deals, taxes, and the caller's own.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/trade/market.hpp"

namespace cv::service::trade {

// GET /api/trade/market -> {feed: {sell, buy}, totals: {orders, items}}
cv::result<Reply> on_market(Market& market, Call& call);
// GET /api/trade/book?slug= -> {sell (cheapest first), buy (dearest first), stats, item}
cv::result<Reply> on_book(Market& market, Call& call);
// GET /api/trade/deals?slug= -> {deals} of the last 30 days, newest first
cv::result<Reply> on_deals(Market& market, Call& call);
// GET /api/trade/tax?slugs=a,b -> {taxes: {slug: {tax, est}}}
cv::result<Reply> on_tax(Market& market, Call& call);
// GET /api/trade/mine -> {orders, deals, flakes} of the caller
cv::result<Reply> on_mine(Market& market, Call& call);

}  // namespace cv::service::trade
