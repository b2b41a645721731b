#pragma once
// Quotes, and the administrator's switch of a slug's quote state.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/core/services.hpp"
#include "service/relics/market_store.hpp"

namespace cv::service::relics {

// What quotes are made from, and the clock they are made by.
struct Market {
  explicit Market(Services& s) : store(s.db), clock(s.clock) {}

  MarketStore store;
  const Clock& clock;
};

// ?slugs=a,b -> {status: "ok" | "partial", data: Quote list}
cv::result<Reply> on_quotes(Market& market, Call& call);
// {status} -> the quote as the pages now get it.
cv::result<Reply> on_force_status(Market& market, Call& call);

}  // namespace cv::service::relics
