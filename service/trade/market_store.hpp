#pragma once
// The market's tables: SQL only, on the caller's connection, so that a route loads, decides
// and writes inside one transaction and two claims on the same units never both pass.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/core/connection.hpp"
#include "service/trade/market_model.hpp"
#include "service/trade/market_rules.hpp"

namespace cv::service::trade {

cv::result<SlugFacts> slug_facts(Connection& conn, const std::string& slug);
// The catalogue's rarity key of an item ("" when it has none).
cv::result<std::string> rarity_of(Connection& conn, const std::string& slug);

cv::result<std::optional<Order>> load_order(Connection& conn, std::int64_t id);
// Orders chosen by a query whose only column is the order id.
template <class... Values>
cv::result<std::vector<Order>> load_orders(Connection& conn, std::string_view id_query, const Values&... values);

cv::result<std::int64_t> insert_order(Connection& conn, std::int64_t owner, const OrderInput& input,
                                      std::optional<double> plat_eq, std::int64_t now);
// Writes back what may change: quantity, terms, worth, visibility, public time, rank, status.
cv::status save_order(Connection& conn, const Order& order);

cv::result<std::int64_t> insert_claim(Connection& conn, const Claim& claim);
cv::status delete_claim(Connection& conn, std::int64_t claim_id);
cv::status insert_deal(Connection& conn, std::int64_t order_id, const Deal& deal);
cv::status insert_flake(Connection& conn, const Order& order, const Claim& claim, std::int64_t at);
// Claims whose deadline has passed, oldest first: {order id, claim id}.
cv::result<std::vector<std::pair<std::int64_t, std::int64_t>>> due_claims(Connection& conn, std::int64_t now);
// Public orders not yet told to anyone; marks them told.
cv::result<std::vector<Order>> take_unannounced(Connection& conn, std::int64_t now);

cv::result<std::vector<Deal>> deals_of_slug(Connection& conn, const std::string& slug, std::int64_t since);
cv::result<std::vector<Deal>> deals_of_user(Connection& conn, std::int64_t user, std::int64_t limit);
// Claims released without a deal on the user's orders or by the user, newest first.
cv::result<std::vector<Flake>> flakes_involving(Connection& conn, std::int64_t user, std::int64_t limit);
// Claims the user released without a deal, newest first: their record as a trader.
cv::result<std::vector<Flake>> flakes_caused_by(Connection& conn, std::int64_t user, std::int64_t limit);

cv::result<std::optional<Trader>> trader_by_id(Connection& conn, std::int64_t id);
cv::result<std::optional<Trader>> trader_by_username(Connection& conn, const std::string& username);
cv::result<std::string> joined_at(Connection& conn, std::int64_t user);

template <class... Values>
cv::result<std::vector<Order>> load_orders(Connection& conn, std::string_view id_query, const Values&... values) {
  auto ids = conn.rows<std::tuple<std::int64_t>>(id_query, values...);
  if (!ids) return cv::fail(ids.error());
  std::vector<Order> out;
  for (const auto& [id] : *ids) {
    auto order = load_order(conn, id);
    if (!order) return cv::fail(order.error());
    if (*order) out.push_back(std::move(**order));
  }
  return out;
}

}  // namespace cv::service::trade
