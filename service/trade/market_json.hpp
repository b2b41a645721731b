#pragma once
// The market's records in the shapes the pages read, and the bodies they send.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "service/trade/market_model.hpp"
#include "service/trade/market_rules.hpp"
#include "src/common/result.hpp"

namespace cv::service::trade {

// How the pages see a trader's presence (online, busy, away or offline).
using PresenceOf = std::function<std::string(const Trader&)>;

struct OrderView {
  std::int64_t viewer = 0;  // 0 for a guest
  std::int64_t now = 0;
  PresenceOf presence;
  std::optional<std::string> rarity;  // sent in the market feed
};

nlohmann::json terms_json(const Terms& terms);
cv::result<Terms> terms_from_json(const nlohmann::json& body);
nlohmann::json items_json(const std::vector<TermItem>& items);

nlohmann::json trader_json(const Trader& trader, const PresenceOf& presence);
nlohmann::json order_json(const Order& order, const OrderView& view);
// `viewer` decides the role and whether the other side is named.
nlohmann::json deal_json(const Deal& deal, std::optional<std::int64_t> viewer);
nlohmann::json flake_json(const Flake& flake);

cv::result<OrderInput> order_input_from_json(const nlohmann::json& body);
cv::result<OrderChanges> order_changes_from_json(const nlohmann::json& body);

}  // namespace cv::service::trade
