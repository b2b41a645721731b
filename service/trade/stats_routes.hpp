#pragma once
// The item market's figures per item.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/trade/stats_store.hpp"

namespace cv::service::trade {

// ?slugs=a,b -> {stats: {slug: SlugMarketStats}} for the slugs the catalogue knows.
cv::result<Reply> on_stats(StatsStore& store, Call& call);

}  // namespace cv::service::trade
