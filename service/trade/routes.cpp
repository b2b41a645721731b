/*
 * Connects the trade feature's HTTP paths to their handlers and creates the state those handlers
 * work on. One Market is shared by the order, book and profile routes, while the statistics route
 * gets a StatsStore of its own. A parenthesised path segment is what a handler reads back as a
 * call parameter.
 */
#include <memory>

#include "service/trade/book_routes.hpp"
#include "service/trade/feature.hpp"
#include "service/trade/order_routes.hpp"
#include "service/trade/profile_routes.hpp"
#include "service/trade/stats_routes.hpp"

namespace cv::service::trade {

void register_routes(Router& router, Services& services) {
  // Shared ownership keeps the market alive for the handlers after this function's local pointer
  // is gone.
  auto market = std::make_shared<Market>(services);
  // StatsStore keeps references to the database and the clock, so services must outlive it.
  router.get("/api/trade/stats", Access::open, std::make_shared<StatsStore>(services.db, services.clock), on_stats);
  router.get("/api/trade/market", Access::open, market, on_market);
  router.get("/api/trade/book", Access::open, market, on_book);
  router.get("/api/trade/deals", Access::open, market, on_deals);
  router.get("/api/trade/tax", Access::open, market, on_tax);
  router.get("/api/trade/mine", Access::user, market, on_mine);
  router.post("/api/trade/orders", Access::user, market, on_create);
  router.put("/api/trade/orders/([^/]+)", Access::user, market, on_update);
  router.del("/api/trade/orders/([^/]+)", Access::user, market, on_cancel);
  router.post("/api/trade/orders/([^/]+)/deal", Access::user, market, on_claim);
  router.post("/api/trade/orders/([^/]+)/release", Access::user, market, on_release);
  router.post("/api/trade/orders/([^/]+)/done", Access::user, market, on_done);
  router.get(trader_path, Access::open, market, on_trader);
}

}  // namespace cv::service::trade
