/*
 * Builds one trader's page as a single JSON reply. Due trades and rivens are settled first, then
 * one database callback turns the path's ident into a trader and reads that trader's credit,
 * orders, deals, flakes and rivens. The viewer's id runs through the later steps: it decides which
 * orders are selected and whose counterparties are masked. A failed read ends the request with its
 * error, so a half-filled page is not sent.
 */
#include "service/trade/profile_routes.hpp"

#include <algorithm>
#include <charconv>

#include "service/credit/credit_store.hpp"
#include "service/riven/riven_market.hpp"
#include "service/riven/trader_shelf.hpp"
#include "service/trade/errors.hpp"
#include "service/trade/market_store.hpp"

namespace cv::service::trade {
namespace {

using nlohmann::json;

// These lengths apply to the listed rows only. The totals under stats come from separate counts
// and may be larger.
constexpr std::int64_t ledger_length = 50;
constexpr std::int64_t shelf_length = 100;

// Reads the ident as an id only when the whole text is a positive 64-bit number. "12abc", "0",
// "-5" and a number too large for 64 bits go straight to the username lookup.
cv::result<std::optional<Trader>> trader_of(Connection& conn, const std::string& ident) {
  std::int64_t id = 0;
  auto [end, fault] = std::from_chars(ident.data(), ident.data() + ident.size(), id);
  bool numeric = !ident.empty() && fault == std::errc{} && end == ident.data() + ident.size() && id > 0;
  if (numeric) {
    auto by_id = trader_by_id(conn, id);
    // Returns on an error or a hit. An empty result falls through, so a player named "12" is still
    // found while no user has the id 12.
    if (!by_id || *by_id) return by_id;
  }
  return trader_by_username(conn, ident);
}

json ledger_json(const std::vector<credit::LedgerEntry>& ledger) {
  json out = json::array();
  for (const auto& entry : ledger) {
    out.push_back({{"delta", entry.delta},
                   {"reason", entry.reason},
                   {"at", iso_utc_millis(entry.created_at)},
                   {"after", entry.after}});
  }
  return out;
}

}  // namespace

cv::result<Reply> on_trader(Market& market, Call& call) {
  // Settling has to come before the reads, so that the orders, deals and counts below already
  // reflect it.
  if (auto settled = settle_due(market); !settled) return cv::fail(settled.error());
  if (auto settled = riven::settle_due_rivens(market); !settled) return cv::fail(settled.error());
  // Zero stands for a visitor who is not signed in; the comparisons with owner and taker ids below
  // rely on no user having that id.
  std::int64_t viewer = call.caller() ? call.caller()->user_id : 0;
  std::int64_t now = market.services.clock.now_ms();
  return market.services.db.with([&](Connection& conn) -> cv::result<Reply> {
    auto found = trader_of(conn, call.param(1));
    if (!found) return cv::fail(found.error());
    if (!*found) return Reply(Refusal{404, std::string(errors::user_not_found), "找不到该玩家"});
    const Trader& trader = **found;
    auto ledger = credit::ledger_of(conn, trader.id, ledger_length);
    if (!ledger) return cv::fail(ledger.error());
    auto joined = joined_at(conn, trader.id);
    if (!joined) return cv::fail(joined.error());
    // Strangers see what the market shows them; the trader sees their own hidden and pending orders.
    auto orders = load_orders(conn,
                              "SELECT id FROM trade_orders WHERE owner_id = ?3 AND status IN ('open', 'matched') AND"
                              " ((visible = 1 AND public_at <= ?1) OR owner_id = ?2) ORDER BY id DESC",
                              now, viewer, trader.id);
    if (!orders) return cv::fail(orders.error());
    auto deals = deals_of_user(conn, trader.id, shelf_length);
    if (!deals) return cv::fail(deals.error());
    auto flakes = flakes_caused_by(conn, trader.id, shelf_length);
    if (!flakes) return cv::fail(flakes.error());
    // One OR condition counts each deal once, whichever side the trader was on.
    auto count =
        conn.value<std::int64_t>("SELECT count(*) FROM trade_deals WHERE owner_id = ?1 OR taker_id = ?1", trader.id);
    auto flake_count = conn.value<std::int64_t>("SELECT count(*) FROM trade_flakes WHERE taker_id = ?", trader.id);
    if (!count || !flake_count) return cv::fail(count ? flake_count.error() : count.error());
    auto rivens = riven::trader_rivens(market, conn, trader.id, viewer);
    if (!rivens) return cv::fail(rivens.error());

    OrderView view = market.view_for(viewer);
    json order_list = json::array();
    for (const auto& order : *orders) order_list.push_back(order_json(order, view));
    json deal_list = json::array();
    // The other side of someone else's deal stays hidden from strangers.
    for (const auto& deal : *deals) {
      json entry = deal_json(deal, trader.id);
      // Both sides are compared because the viewer may be the other party: user 7 on user 3's page
      // still sees the deal they made together in full.
      if (viewer != deal.owner_id && viewer != deal.taker_id) entry["counterparty"] = "***";
      deal_list.push_back(std::move(entry));
    }
    json flake_list = json::array();
    for (const auto& flake : *flakes) flake_list.push_back(flake_json(flake));
    json user = trader_json(trader, view.presence);
    // The badge moves from the user object to the credit object below, where it is worked out from
    // the score.
    user.erase("badge");
    user["joinedAt"] = *joined;
    // openOrders counts what this viewer was given: with three item orders, one of them hidden,
    // the owner gets 3 and a stranger 2, plus the rivens. The braces are evaluated left to right,
    // so stats must stay above the entry that moves the riven list away, or its size would be read
    // too late.
    return Reply(
        {{"user", std::move(user)},
         {"credit",
          {{"score", trader.credit}, {"badge", credit::badge_of(trader.credit)}, {"ledger", ledger_json(*ledger)}}},
         // The figures count the riven market's listings, deals and flakes with the item market's.
         {"stats",
          {{"deals", count->value_or(0) + rivens->deal_count},
           {"openOrders", static_cast<std::int64_t>(orders->size() + rivens->rivens.size())},
           {"flakes", flake_count->value_or(0) + rivens->flake_count}}},
         {"orders", std::move(order_list)},
         {"deals", std::move(deal_list)},
         {"flakes", std::move(flake_list)},
         {"rivens", std::move(rivens->rivens)},
         {"rivenDeals", std::move(rivens->deals)},
         {"rivenFlakes", std::move(rivens->flakes)}});
  });
}

}  // namespace cv::service::trade
