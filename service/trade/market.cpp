/*
 * Brings stored orders up to the current time and passes on the news. settle_due turns expired
 * claims into deals and gathers Notice records inside one transaction; tell stores and publishes
 * them only once that has succeeded, so nobody hears of a change that was not kept. Market's own
 * methods supply the prices for settling and the presence and clock for the JSON views.
 */
#include "service/trade/market.hpp"

#include "service/core/user_topic.hpp"
#include "service/credit/credit_store.hpp"
#include "service/relics/quote_rules.hpp"
#include "service/social/social_json.hpp"
#include "service/trade/market_store.hpp"

namespace cv::service::trade {
namespace {

using nlohmann::json;

// The claim becomes a deal at its deadline, as if the owner had confirmed it.
cv::status settle_claim(Market& market, Connection& conn, std::int64_t order_id, std::int64_t claim_id,
                        std::int64_t now, std::vector<Notice>& notices) {
  auto order = load_order(conn, order_id);
  if (!order) return cv::fail(order.error());
  // The order is gone, so there is nothing to build a deal from and the leftover claim is just
  // removed.
  if (!*order) return delete_claim(conn, claim_id);
  const Claim* claim = claim_named(**order, 0, claim_id);
  if (!claim) return cv::ok();
  Deal deal = deal_of(**order, *claim, now, [&](const std::string& slug) { return market.price_of(conn, slug); });
  if (auto stored = insert_deal(conn, order_id, deal); !stored) return stored;
  if (auto removed = delete_claim(conn, claim_id); !removed) return removed;
  Order& changed = **order;
  // The loaded order still lists the claim whose row was just deleted, so its quantity has to be
  // subtracted: with claims of 2 and 3, settling the 2 leaves 5 - 2 = 3.
  std::int64_t left = changed.claimed_qty() - claim->qty;
  changed.status = status_after(changed.qty, left, true);
  if (auto saved = save_order(conn, changed); !saved) return saved;
  std::string text = "「" + changed.slug + "」×" + std::to_string(deal.qty) + " 认领超时，已按成交结算";
  notices.push_back(trade_notice(changed.owner.id, "认领已自动成交", text, changed.slug));
  notices.push_back(trade_notice(claim->taker_id, "认领已自动成交", text, changed.slug));
  return cv::ok();
}

// Owners of the item's other open orders hear of a new one.
cv::status watch_notices(Connection& conn, const Order& order, std::vector<Notice>& notices) {
  // DISTINCT gives an owner with several orders for the item one notice, and the new order's own
  // owner gets none.
  auto watchers = conn.rows<std::tuple<std::int64_t>>(
      "SELECT DISTINCT owner_id FROM trade_orders WHERE slug = ? AND status IN ('open', 'matched') AND owner_id != ?",
      order.slug, order.owner.id);
  if (!watchers) return cv::fail(watchers.error());
  for (const auto& [user] : *watchers) notices.push_back({user, "trade_watch", {}, order.slug});
  return cv::ok();
}

}  // namespace

double Market::price_of(Connection& conn, const std::string& slug) const {
  // A failed query or a missing row leaves the ducats input at its default; the quote is still
  // made and no error reaches the caller.
  relics::QuoteInputs inputs;
  auto ducats = conn.value<std::int64_t>("SELECT ducats FROM market_items WHERE slug = ?", slug);
  if (ducats && *ducats) inputs.catalog_ducats = **ducats;
  return relics::make_quote(slug, inputs, services.clock.now_seconds()).price;
}

std::string Market::presence_of(const Trader& trader) const {
  bool streaming = services.hub.subscribers(user_topic(trader.id), trader.id) > 0;
  return trade::presence_of(trader.manual_status, streaming);
}

OrderView Market::view_for(std::int64_t viewer) const {
  // The presence callback captures `this`, so a view must not outlive its Market.
  return {viewer, services.clock.now_ms(), [this](const Trader& t) { return presence_of(t); }, std::nullopt};
}

cv::status settle_due(Market& market) {
  std::int64_t now = market.services.clock.now_ms();
  std::vector<Notice> notices;
  auto done = market.services.db.with([&](Connection& conn) {
    // All due claims and announcements share this transaction, so one failure ends the batch and
    // settle_due returns before telling anyone.
    return conn.transaction([&]() -> cv::status {
      auto due = due_claims(conn, now);
      if (!due) return cv::fail(due.error());
      for (const auto& [order, claim] : *due) {
        if (auto settled = settle_claim(market, conn, order, claim, now, notices); !settled) return settled;
      }
      auto fresh = take_unannounced(conn, now);
      if (!fresh) return cv::fail(fresh.error());
      for (const auto& order : *fresh) {
        if (auto told = watch_notices(conn, order, notices); !told) return told;
      }
      return cv::ok();
    });
  });
  if (!done) return done;
  tell(market, notices);
  return cv::ok();
}

void tell(Market& market, const std::vector<Notice>& notices) {
  for (const auto& notice : notices) {
    std::string topic = user_topic(notice.user);
    // A watch event goes to the hub only and leaves no stored notification behind.
    if (notice.event == "trade_watch") {
      market.services.hub.publish(topic, {"trade_watch", json{{"slug", notice.slug}}.dump()});
      continue;
    }
    // A lost notification is not worth failing the trade that already committed.
    auto stored = market.notifications.add(notice.user, notice.item, market.services.clock.now_ms());
    // The frame is built from the stored record, so when storing fails nothing is published
    // either.
    if (stored) market.services.hub.publish(topic, {"notification", social::notification_frame(*stored, false).dump()});
  }
}

Notice trade_notice(std::int64_t user, std::string title, std::string body, const std::string& slug) {
  return {user, "notification", {"trade", std::move(title), std::move(body), "/trade?item=" + slug}, slug};
}

json tax_json(const std::string& rarity) {
  // The fallback for common, empty and unrecognised rarities alike.
  std::int64_t tax = 2000;
  if (rarity == "legendary") tax = 1'000'000;
  if (rarity == "rare") tax = 8000;
  if (rarity == "uncommon") tax = 4000;
  return {{"tax", tax}, {"est", true}};
}

}  // namespace cv::service::trade
