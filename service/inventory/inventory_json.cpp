/*
 * Turns inventory records into JSON answers and request bodies into names and trade rows. Reading
 * checks only shape and types, and a failure is a plain text without an error code.
 */
#include "service/inventory/inventory_json.hpp"

#include "service/core/request.hpp"

namespace cv::service::inventory {

using nlohmann::json;

json list_json(const std::vector<Item>& items) {
  json out = json::array();
  for (const auto& item : items) out.push_back({{"name", item.name}, {"qty", item.qty}});
  return {{"items", std::move(out)}};
}

json holding_json(const Holding& item) {
  return {{"name", item.name}, {"qty", item.qty}};
}

// The sum runs over the rows but kinds counts holdings, so rows of 3 and 4 for one name give kinds
// 1 and totalDelta 7.
json trade_json(const std::vector<Holding>& after, const std::vector<TradeRow>& rows) {
  std::int64_t total = 0;
  for (const auto& row : rows) total += row.delta;
  json items = json::array();
  for (const auto& item : after) items.push_back(holding_json(item));
  return {{"kinds", after.size()}, {"totalDelta", total}, {"items", std::move(items)}};
}

cv::result<std::string> name_from_json(const json& body) {
  auto name = text_field(body, "name");
  if (!name) return cv::fail(name.error());
  return normalized_name(*name);
}

cv::result<std::vector<TradeRow>> trade_rows_from_json(const json& body) {
  auto items = body.find("items");
  // An empty list passes here; check_trade_size refuses it later.
  if (items == body.end() || !items->is_array()) return cv::fail("参数 items 须为列表");
  std::vector<TradeRow> rows;
  for (const auto& row : *items) {
    if (!row.is_object()) return cv::fail("参数 items 的每一行须为对象");
    auto name = name_from_json(row);
    auto delta = integer_field(row, "delta");
    // Only rows already read are in the vector, so its size plus one is the failing row's number,
    // counted from 1.
    if (auto bad = first_error(name, delta)) return cv::fail("第 " + std::to_string(rows.size() + 1) + " 行：" + *bad);
    rows.push_back({std::move(*name), *delta});
  }
  return rows;
}

}  // namespace cv::service::inventory
