#pragma once
// A trader's public page: who they are, their credit and their shelves.
#include "service/core/call.hpp"
#include "service/core/reply.hpp"
#include "service/trade/market.hpp"

namespace cv::service::trade {

// The fixed paths under /api/user/ that other features serve; never read as a trader.
inline constexpr const char* trader_path = "/api/user/(?!titles$|rounds$)([^/]+)";

// GET /api/user/<ident>: the ident is read as a user id first, then as a username.
cv::result<Reply> on_trader(Market& market, Call& call);

}  // namespace cv::service::trade
