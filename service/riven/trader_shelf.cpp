/*
 * Gathers a trader's active listings, deals and flakes into the JSON for one viewer. The deal and
 * flake lists are read with shelf_length as their limit and the totals are counted separately, so
 * a total can exceed the length of its list.
 */
#include "service/riven/trader_shelf.hpp"

#include "service/core/request.hpp"
#include "service/riven/board_routes.hpp"
#include "service/riven/listing_store.hpp"
#include "service/riven/record_json.hpp"
#include "service/riven/record_store.hpp"
#include "service/riven/riven_market.hpp"

namespace cv::service::riven {

using nlohmann::json;

cv::result<TraderRivens> trader_rivens(const trade::Market& market, Connection& conn, std::int64_t trader,
                                       std::int64_t viewer) {
  auto listings = active_listings_of_seller(conn, trader);
  auto deals = deals_of_user(conn, trader, shelf_length);
  auto flakes = flakes_by_user(conn, trader, shelf_length);
  auto deal_total = deal_count(conn, trader);
  auto flake_total = flake_count(conn, trader);
  // None of the five results is dereferenced before all are known to have succeeded.
  if (auto bad = first_error(listings, deals, flakes, deal_total, flake_total)) return cv::fail(*bad);
  TraderRivens out{json::array(), json::array(), json::array(), *deal_total, *flake_total};
  for (const auto& listing : *listings) out.rivens.push_back(listing_view(market, listing, viewer));
  for (const auto& deal : *deals) {
    json entry = deal_json(deal, trader);
    // Only the two parties see who the other was; a guest is viewer 0.
    if (viewer != deal.seller_id && viewer != deal.buyer_id) entry["counterparty"] = "***";
    out.deals.push_back(std::move(entry));
  }
  for (const auto& flake : *flakes) out.flakes.push_back(flake_json(flake));
  return out;
}

}  // namespace cv::service::riven
