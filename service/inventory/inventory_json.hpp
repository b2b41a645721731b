#pragma once
// The inventory as pages read it, and the bodies of its changes as pages send them. Names are
// read normalised; the rules check them.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "service/inventory/inventory_rules.hpp"
#include "service/inventory/inventory_store.hpp"
#include "src/common/result.hpp"

namespace cv::service::inventory {

// {items: [{name, qty}]}
nlohmann::json list_json(const std::vector<Item>& items);
// {name, qty}; 0 when the item left the inventory.
nlohmann::json holding_json(const Holding& item);
// {kinds, totalDelta, items: [{name, qty}]}
nlohmann::json trade_json(const std::vector<Holding>& after, const std::vector<TradeRow>& rows);

// {name}
cv::result<std::string> name_from_json(const nlohmann::json& body);
// {items: [{name, delta}]}
cv::result<std::vector<TradeRow>> trade_rows_from_json(const nlohmann::json& body);

}  // namespace cv::service::inventory
