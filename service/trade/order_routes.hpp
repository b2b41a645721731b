#pragma once
// Posting, changing and withdrawing orders, and the claims on them.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/trade/market.hpp"

namespace cv::service::trade {

// POST /api/trade/orders: TradeOrderInput -> the order, pending for about a minute.
cv::result<Reply> on_create(Market& market, Call& call);
// PUT /api/trade/orders/<id>: any of {qty, terms, visible, subjectRank}; the owner only.
cv::result<Reply> on_update(Market& market, Call& call);
// DELETE /api/trade/orders/<id>: the owner withdraws an order nobody holds a claim on.
cv::result<Reply> on_cancel(Market& market, Call& call);
// POST /api/trade/orders/<id>/deal {qty?, opt?}: claims part of someone else's public order.
cv::result<Reply> on_claim(Market& market, Call& call);
// POST /api/trade/orders/<id>/release {claimId?}: the owner or that claim's taker undoes it.
cv::result<Reply> on_release(Market& market, Call& call);
// POST /api/trade/orders/<id>/done {claimId?}: the owner confirms a claim as a deal.
cv::result<Reply> on_done(Market& market, Call& call);

}  // namespace cv::service::trade
