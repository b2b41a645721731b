/*
 * Answers the read requests for riven listings: a page of the board, a single listing, and a
 * user's own listings, deals and flakes. Each handler first settles the rivens that are due and
 * stops if that fails, so what it then reads reflects the settlement. Listings are rendered for a
 * particular viewer, whose id is passed down to listing_view. Bad input and missing listings
 * become refusals in the reply, while database failures are returned as errors.
 */
#include "service/riven/board_routes.hpp"

#include <string>

#include "service/core/request.hpp"
#include "service/riven/claim_rules.hpp"
#include "service/riven/errors.hpp"
#include "service/riven/listing_store.hpp"
#include "service/riven/record_json.hpp"
#include "service/riven/record_store.hpp"
#include "service/riven/riven_market.hpp"

namespace cv::service::riven {
namespace {

using nlohmann::json;

constexpr std::size_t max_family_length = 64;

// The board can be read without signing in; such a viewer gets id 0. on_my_listings uses
// call.user() instead, because it needs a real user.
std::int64_t viewer_of(const Call& call) {
  return call.caller() ? call.caller()->user_id : 0;
}

json listings_json(const trade::Market& market, const std::vector<StoredListing>& listings, std::int64_t viewer) {
  json out = json::array();
  for (const auto& listing : listings) out.push_back(listing_view(market, listing, viewer));
  return out;
}

}  // namespace

cv::result<Reply> on_list(trade::Market& market, Call& call) {
  if (auto settled = settle_due_rivens(market); !settled) return cv::fail(settled.error());
  auto statuses = statuses_asked(call.query("status"));
  if (!statuses) return Reply(Refusal{400, std::string(errors::bad_status), "未知的挂单状态"});
  std::string family(trim(call.query("family").value_or("")));
  // The limit counts bytes after trimming, not characters. A Chinese character usually takes three
  // bytes in UTF-8, so 21 of them (63 bytes) pass and 22 (66 bytes) are refused.
  if (family.size() > max_family_length) return Reply(bad_input("武器族名过长"));
  int page = int_param(call, "page", 1, 1, 10'000);
  auto found = market.services.db.with([&](Connection& conn) {
    // Pages count from 1 and offsets from 0: page 1 skips nothing, and page 3 skips two pages'
    // worth of rows. The page number is widened first so that the product is computed in 64 bits.
    return listing_page(conn, family, *statuses, std::int64_t{page - 1} * board_page_size, board_page_size);
  });
  if (!found) return cv::fail(found.error());
  return Reply(json{{"items", listings_json(market, found->items, viewer_of(call))},
                    {"page", page},
                    {"pageSize", board_page_size},
                    {"total", found->total}});
}

cv::result<Reply> on_listing(trade::Market& market, Call& call) {
  if (auto settled = settle_due_rivens(market); !settled) return cv::fail(settled.error());
  auto found = market.services.db.with([&](Connection& conn) { return load_listing(conn, call.param(1)); });
  if (!found) return cv::fail(found.error());
  // The query succeeded but matched no listing, which is the caller's 404 and not a server error.
  if (!*found) return Reply(Refusal{404, std::string(errors::listing_not_found), "挂单不存在或已完结"});
  return Reply(json{{"listing", listing_view(market, **found, viewer_of(call))}});
}

cv::result<Reply> on_my_listings(trade::Market& market, Call& call) {
  if (auto settled = settle_due_rivens(market); !settled) return cv::fail(settled.error());
  std::int64_t user = call.user().user_id;
  // The three lists are read over one connection, and each is limited to shelf_length on its own,
  // so many deals cannot crowd out listings.
  return market.services.db.with([&](Connection& conn) -> cv::result<Reply> {
    auto listings = listings_of_user(conn, user, shelf_length);
    auto deals = deals_of_user(conn, user, shelf_length);
    auto flakes = flakes_of_user(conn, user, shelf_length);
    // All three results are checked before any is dereferenced below; one failed query fails the
    // whole answer.
    if (auto bad = first_error(listings, deals, flakes)) return cv::fail(*bad);
    json deal_list = json::array();
    for (const auto& deal : *deals) deal_list.push_back(deal_json(deal, user));
    json flake_list = json::array();
    for (const auto& flake : *flakes) flake_list.push_back(flake_json(flake));
    return Reply(json{{"items", listings_json(market, *listings, user)},
                      {"deals", std::move(deal_list)},
                      {"flakes", std::move(flake_list)}});
  });
}

}  // namespace cv::service::riven
