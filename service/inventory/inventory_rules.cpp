/*
 * Decides whether a change to held quantities is allowed and applies it in memory. Setting and
 * adjusting check their own input range, then share settle, which guards the resulting quantity; a
 * trade runs settle once per row. An empty Verdict means the change was made, a filled one carries
 * the status, code and text of the refusal.
 */
#include "service/inventory/inventory_rules.hpp"

#include <algorithm>
#include <optional>

#include "service/inventory/errors.hpp"
#include "service/team/room_rules.hpp"

namespace cv::service::inventory {
namespace {

Refusal refuse(int status, std::string_view code, std::string text) {
  return Refusal{status, std::string(code), std::move(text)};
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A trade's fault names its row as the trade dialog does.
Verdict in_row(std::size_t index, Verdict verdict) {
  if (verdict) verdict->text = "第 " + std::to_string(index + 1) + " 行：" + verdict->text;
  return verdict;
}

// Only names the relic tables know enter the inventory; one already held may still change or
// leave, even when a newer seed no longer lists it.
Verdict settle(Holding& item, std::int64_t after) {
  // The limit applies to the resulting total, so 999990 held plus 10 passes and plus 11 is
  // refused. Both refusals return before the holding is touched.
  if (after > max_quantity) {
    return refuse(409, errors::quantity_limit, "数量最多 " + std::to_string(max_quantity));
  }
  // Only going from nothing to something needs a known name, so removing an unknown name that is
  // not held succeeds.
  if (after > 0 && item.qty == 0 && !item.known) {
    return refuse(400, errors::unknown_item, "未收录：请从联想列表选择游戏内物品，不支持自定义");
  }
  // Taking away more than is held is no fault: 3 held with a delta of -5 ends at 0.
  item.qty = std::max<std::int64_t>(after, 0);
  return std::nullopt;
}

}  // namespace

std::string normalized_name(std::string_view text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (is_blank(c)) {
      // A blank is remembered only once there is text, and written only before the next character,
      // so both ends are trimmed and "  a \t b " becomes "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

Verdict check_name(std::string_view name) {
  if (name.empty()) return refuse(400, errors::name_required, "先输入物品名");
  if (team::text_length(name) > max_name_length) {
    return refuse(400, errors::name_too_long, "物品名最长 " + std::to_string(max_name_length) + " 字");
  }
  return std::nullopt;
}

Verdict set_quantity(Holding& item, std::int64_t qty) {
  if (qty < 0 || qty > max_quantity) {
    return refuse(400, errors::bad_quantity, "数量需为 0 - " + std::to_string(max_quantity));
  }
  return settle(item, qty);
}

Verdict adjust(Holding& item, std::int64_t delta) {
  // With at most 999999 held, this bound also keeps the sum below within -999999 to 1999998, far
  // from overflow.
  if (delta < -max_quantity || delta > max_quantity) {
    return refuse(400, errors::bad_delta, "数量变化需在 ±" + std::to_string(max_quantity) + " 以内");
  }
  return settle(item, item.qty + delta);
}

Verdict check_trade_size(const std::vector<TradeRow>& rows) {
  if (rows.empty()) return refuse(400, errors::batch_size, "先填写至少 1 种物品");
  if (rows.size() > max_trade_rows) {
    return refuse(400, errors::batch_size, "一次最多登记 " + std::to_string(max_trade_rows) + " 行");
  }
  return std::nullopt;
}

Verdict trade(std::vector<Holding>& items, const std::vector<TradeRow>& rows) {
  if (auto bad = check_trade_size(rows)) return bad;
  // Rows are applied to a copy, so a fault in a later row leaves the caller's holdings as they
  // were.
  std::vector<Holding> after = items;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TradeRow& row = rows[i];
    if (auto bad = check_name(row.name)) return in_row(i, bad);
    if (row.delta < 1 || row.delta > max_trade_quantity) {
      return in_row(i, refuse(400, errors::bad_quantity, "数量需为 1–" + std::to_string(max_trade_quantity)));
    }
    auto item = std::find_if(after.begin(), after.end(), [&](const Holding& h) { return h.name == row.name; });
    // A name nobody looked up is as unknown as one the tables lack.
    Holding unread{row.name};
    Holding& held = item == after.end() ? unread : *item;
    // Rows of one name build on each other: 10 held with rows of 5 and 7 ends at 22, and the limit
    // is checked at each step.
    if (auto bad = settle(held, held.qty + row.delta)) return in_row(i, bad);
  }
  items = std::move(after);
  return std::nullopt;
}

}  // namespace cv::service::inventory
