#pragma once
// Claims on riven listings: claiming, undoing, confirming and withdrawing. Each route loads the
// listing, decides and writes in one transaction, then tells the other party.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/trade/market.hpp"

namespace cv::service::riven {

// Each answers {status, listing}: the listing's new status, and the listing as the caller sees it.
// POST /api/riven/listings/<id>/claim: anyone but the seller claims an open listing.
cv::result<Reply> on_claim(trade::Market& market, Call& call);
// POST /api/riven/listings/<id>/release: the seller or the claimer undoes the claim (a flake).
cv::result<Reply> on_release(trade::Market& market, Call& call);
// POST /api/riven/listings/<id>/done: the seller confirms delivery (a deal).
cv::result<Reply> on_done(trade::Market& market, Call& call);
// POST /api/riven/listings/<id>/cancel: the seller withdraws it; a flake when it was claimed.
cv::result<Reply> on_cancel(trade::Market& market, Call& call);

}  // namespace cv::service::riven
