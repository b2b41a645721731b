/*
 * Answers the market's read requests. The handlers that show orders or deals call settle_due
 * first, so claims past their deadline are already deals when the queries run; the tax handler
 * reads no orders and skips that step. Each handler does its reading inside one db.with callback,
 * and the helpers reuse that connection. A failed query travels up as a failed result, while a bad
 * request is a normal Reply that carries a Refusal.
 */
#include "service/trade/book_routes.hpp"

#include "service/relics/market_rules.hpp"
#include "service/trade/deal_stats.hpp"
#include "service/trade/errors.hpp"
#include "service/trade/market_store.hpp"
#include "service/trade/stats_rules.hpp"

namespace cv::service::trade {
namespace {

using nlohmann::json;

// Applied to each side on its own, so the feed holds up to 40 orders in total.
constexpr std::int64_t feed_length = 20;
constexpr std::int64_t own_history = 100;

// Public orders, and the viewer's own whatever their state.
constexpr std::string_view shown =
    " status IN ('open', 'matched') AND ((visible = 1 AND public_at <= ?1) OR owner_id = ?2) ";

// A guest becomes 0, which is then compared with owner and taker ids like any other viewer, so no
// real user may have id 0.
std::int64_t viewer_of(const Call& call) {
  return call.caller() ? call.caller()->user_id : 0;
}

// One view serves the whole list, so every order is judged pending or not against the same
// instant. Without with_rarity the view's rarity stays unset and order_json leaves the key out.
json orders_json(Market& market, const std::vector<Order>& orders, std::int64_t viewer, bool with_rarity,
                 Connection& conn) {
  json out = json::array();
  OrderView view = market.view_for(viewer);
  for (const auto& order : orders) {
    if (with_rarity) {
      // A failed lookup gives an empty rarity here instead of failing the whole feed; item_meta
      // does pass the same error on.
      auto rarity = rarity_of(conn, order.slug);
      view.rarity = rarity ? *rarity : "";
    }
    out.push_back(order_json(order, view));
  }
  return out;
}

// A missing slug and a malformed one both come back empty, so callers have a single case to
// refuse.
std::optional<std::string> slug_param(const Call& call) {
  auto slug = call.query("slug");
  if (!slug || !relics::is_slug(*slug)) return std::nullopt;
  return slug;
}

Refusal bad_slug() {
  return {400, std::string(errors::bad_slugs), "缺少或无效的物品 slug"};
}

// The catalogue's record of an item, else what the relic rewards know of it.
cv::result<json> item_meta(Connection& conn, const std::string& slug) {
  // Every key starts with a default, so the page gets the same set of keys whichever source
  // answers, or when neither does.
  json meta = {{"nameEn", ""},       {"tags", json::array()}, {"rarity", nullptr},   {"masteryRank", nullptr},
               {"maxRank", nullptr}, {"ducats", 0},           {"tradeTax", nullptr}, {"tradeTaxEst", nullptr}};
  auto body = conn.value<std::string>("SELECT body FROM market_items WHERE slug = ?", slug);
  if (!body) return cv::fail(body.error());
  // The outer result tells whether the query worked, the inner optional whether the item has a
  // row. Only a missing row leads to relic_rewards; a row whose body can't be used keeps the
  // defaults.
  if (*body) {
    // With exceptions off, malformed text parses to a discarded value, which is not an object, so
    // the block below is skipped.
    json item = json::parse(**body, nullptr, false);
    if (item.is_object()) {
      // The size test guards index 1, the entry sent as nameEn.
      if (item.contains("names") && item["names"].is_array() && item["names"].size() > 1)
        meta["nameEn"] = item["names"][1];
      for (const char* key : {"tags", "masteryRank", "maxRank", "ducats"}) {
        if (item.contains(key)) meta[key] = item[key];
      }
    }
  } else {
    auto reward = conn.row<std::tuple<std::string, std::int64_t>>(
        "SELECT name_en, ducats FROM relic_rewards WHERE market_slug = ? LIMIT 1", slug);
    if (!reward) return cv::fail(reward.error());
    if (*reward) {
      meta["nameEn"] = std::get<0>(**reward);
      meta["ducats"] = std::get<1>(**reward);
    }
  }
  auto rarity = rarity_of(conn, slug);
  if (!rarity) return cv::fail(rarity.error());
  if (!rarity->empty()) meta["rarity"] = *rarity;
  // Filled in even when the rarity is unknown: an empty string gets the lowest tax of tax_json.
  meta["tradeTaxEst"] = tax_json(*rarity)["tax"];
  return meta;
}

}  // namespace

cv::result<Reply> on_market(Market& market, Call& call) {
  if (auto settled = settle_due(market); !settled) return cv::fail(settled.error());
  std::int64_t viewer = viewer_of(call);
  std::int64_t now = market.services.clock.now_ms();
  return market.services.db.with([&](Connection& conn) -> cv::result<Reply> {
    // Narrower than `shown`: matched orders are left out, and so are the viewer's own hidden or
    // not yet public ones.
    constexpr std::string_view public_only = " status = 'open' AND visible = 1 AND public_at <= ?1 ";
    json feed = json::object();
    for (const char* side : {"sell", "buy"}) {
      // The id breaks ties between orders that turned public in the same millisecond, which keeps
      // the cut at the limit stable.
      auto orders = load_orders(conn,
                                "SELECT id FROM trade_orders WHERE" + std::string(public_only) +
                                    "AND direction = ?2 ORDER BY public_at DESC, id DESC LIMIT ?3",
                                now, std::string(side), feed_length);
      if (!orders) return cv::fail(orders.error());
      feed[side] = orders_json(market, *orders, viewer, true, conn);
    }
    // Counts every public order, not just those in the feed: 50 open sells of one item give 20
    // feed entries, but orders 50 and items 1.
    auto totals = conn.row<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT count(*), count(DISTINCT slug) FROM trade_orders WHERE" + std::string(public_only), now);
    if (!totals) return cv::fail(totals.error());
    auto [orders, items] = totals->value_or(std::tuple<std::int64_t, std::int64_t>{0, 0});
    return Reply({{"feed", std::move(feed)}, {"totals", {{"orders", orders}, {"items", items}}}});
  });
}

cv::result<Reply> on_book(Market& market, Call& call) {
  if (auto settled = settle_due(market); !settled) return cv::fail(settled.error());
  auto slug = slug_param(call);
  if (!slug) return Reply(bad_slug());
  std::int64_t viewer = viewer_of(call);
  std::int64_t now = market.services.clock.now_ms();
  return market.services.db.with([&](Connection& conn) -> cv::result<Reply> {
    // Checked before the book is read, so an unknown item gets a 404, while a known item without
    // orders gets empty lists.
    auto facts = slug_facts(conn, *slug);
    if (!facts) return cv::fail(facts.error());
    if (!facts->known) return Reply(Refusal{404, std::string(errors::unknown_slug), "未找到物品「" + *slug + "」"});
    std::string base = "SELECT id FROM trade_orders WHERE" + std::string(shown) + "AND slug = ?3 AND direction = ";
    // `plat_eq IS NULL` is 0 for priced orders and 1 for the rest, so orders without a platinum
    // worth come last: 10, NULL, 5 is listed as 5, 10, NULL. The id puts older orders first at
    // equal prices.
    auto sell = load_orders(conn, base + "'sell' ORDER BY plat_eq IS NULL, plat_eq, id", now, viewer, *slug);
    if (!sell) return cv::fail(sell.error());
    // The NULL test stays ascending while the price descends, so unpriced orders are last here
    // too: 10, 5, NULL.
    auto buy = load_orders(conn, base + "'buy' ORDER BY plat_eq IS NULL, plat_eq DESC, id", now, viewer, *slug);
    if (!buy) return cv::fail(buy.error());
    auto deals = deals_of_slug(conn, *slug, now - stats_window_ms);
    if (!deals) return cv::fail(deals.error());
    auto meta = item_meta(conn, *slug);
    if (!meta) return cv::fail(meta.error());
    return Reply({{"sell", orders_json(market, *sell, viewer, false, conn)},
                  {"buy", orders_json(market, *buy, viewer, false, conn)},
                  {"stats", deal_stats_json(*deals)},
                  {"item", std::move(*meta)}});
  });
}

cv::result<Reply> on_deals(Market& market, Call& call) {
  if (auto settled = settle_due(market); !settled) return cv::fail(settled.error());
  auto slug = slug_param(call);
  if (!slug) return Reply(bad_slug());
  std::int64_t now = market.services.clock.now_ms();
  auto deals =
      market.services.db.with([&](Connection& conn) { return deals_of_slug(conn, *slug, now - stats_window_ms); });
  if (!deals) return cv::fail(deals.error());
  json out = json::array();
  // No viewer is passed, so deal_json adds neither a role nor the name of a counterparty.
  for (const auto& deal : *deals) out.push_back(deal_json(deal, std::nullopt));
  return Reply({{"deals", std::move(out)}});
}

cv::result<Reply> on_tax(Market& market, Call& call) {
  StatsQuery query = stats_query(call.query("slugs"));
  if (query.refusal) return Reply(*query.refusal);
  return market.services.db.with([&](Connection& conn) -> cv::result<Reply> {
    json taxes = json::object();
    for (const auto& slug : query.slugs) {
      auto facts = slug_facts(conn, slug);
      if (!facts) return cv::fail(facts.error());
      // An unknown slug is left out of the answer and does not fail the others, so callers must
      // expect fewer keys than they asked for.
      if (!facts->known) continue;
      auto rarity = rarity_of(conn, slug);
      if (!rarity) return cv::fail(rarity.error());
      taxes[slug] = tax_json(*rarity);
    }
    return Reply({{"taxes", std::move(taxes)}});
  });
}

cv::result<Reply> on_mine(Market& market, Call& call) {
  if (auto settled = settle_due(market); !settled) return cv::fail(settled.error());
  std::int64_t me = call.user().user_id;
  return market.services.db.with([&](Connection& conn) -> cv::result<Reply> {
    // A claim counts only while its row exists. Once it is settled and deleted, the order leaves
    // the taker's list and the trade shows up among the deals.
    auto orders =
        load_orders(conn,
                    "SELECT id FROM trade_orders WHERE status IN ('open', 'matched') AND (owner_id = ?1 OR id IN"
                    " (SELECT order_id FROM trade_claims WHERE taker_id = ?1)) ORDER BY id DESC",
                    me);
    if (!orders) return cv::fail(orders.error());
    auto deals = deals_of_user(conn, me, own_history);
    if (!deals) return cv::fail(deals.error());
    auto flakes = flakes_involving(conn, me, own_history);
    if (!flakes) return cv::fail(flakes.error());
    json deal_list = json::array();
    for (const auto& deal : *deals) deal_list.push_back(deal_json(deal, me));
    json flake_list = json::array();
    for (const auto& flake : *flakes) flake_list.push_back(flake_json(flake));
    return Reply({{"orders", orders_json(market, *orders, me, false, conn)},
                  {"deals", std::move(deal_list)},
                  {"flakes", std::move(flake_list)}});
  });
}

}  // namespace cv::service::trade
