#pragma once
// Every rule the inventory page checks, checked again here: pure functions over the held
// quantities of the names a request touches, changing them in memory or saying why not.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/reply.hpp"

namespace cv::service::inventory {

constexpr std::size_t max_name_length = 60;
constexpr std::int64_t max_quantity = 999999;
// A trade registers at most six kinds, up to 9999 of each.
constexpr std::size_t max_trade_rows = 6;
constexpr std::int64_t max_trade_quantity = 9999;

// One name a request touches, as held before and after the change.
struct Holding {
  std::string name;
  std::int64_t qty = 0;  // 0: not held (and, after a change, removed)
  bool known = false;    // the relic tables name it
};

struct TradeRow {
  std::string name;
  std::int64_t delta;
};

// Trimmed, with every run of white space made one blank, as the pages write a name.
std::string normalized_name(std::string_view text);
// A normalised name: present, and at most 60 characters.
Verdict check_name(std::string_view name);

// The quantity becomes qty; 0 removes the item.
Verdict set_quantity(Holding& item, std::int64_t qty);
// The quantity moves by delta; at 0 or below the item is removed.
Verdict adjust(Holding& item, std::int64_t delta);
// 1 to 6 rows, checked before any name is looked up.
Verdict check_trade_size(const std::vector<TradeRow>& rows);
// Adds every row (a name of at most 60 characters, 1 to 9999 of it) to its name's holding;
// `items` holds each name once. Rows are checked in order and the first fault, named by its
// row, refuses the whole trade.
Verdict trade(std::vector<Holding>& items, const std::vector<TradeRow>& rows);

}  // namespace cv::service::inventory
