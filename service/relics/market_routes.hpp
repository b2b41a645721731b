#pragma once
// Quotes, and the administrator's switch of a slug's quote state.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/relics/market_store.hpp"

namespace cv::service::relics {

// ?slugs=a,b -> {status: "ok" | "partial", data: Quote list}
cv::result<Reply> on_quotes(MarketStore& store, Call& call);
// {status} -> the quote as the pages now get it.
cv::result<Reply> on_force_status(MarketStore& store, Call& call);

}  // namespace cv::service::relics
