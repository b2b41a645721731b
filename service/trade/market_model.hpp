#pragma once
// The market's records as the store reads them; the JSON edge writes them for the pages.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/titles/worn_title.hpp"

namespace cv::service::trade {

struct TermItem {
  std::string slug;
  std::int64_t qty = 1;
  std::optional<std::int64_t> rank;
};

// Platinum per unit (steps of 0.5), items per unit, and for a mixed sell the pure-platinum price.
struct Terms {
  double plat = 0;
  std::vector<TermItem> items;
  std::optional<double> base;
};

struct Claim {
  std::int64_t id = 0;
  std::int64_t order_id = 0;
  std::int64_t taker_id = 0;
  std::string taker_name;
  std::int64_t qty = 0;
  std::optional<std::string> opt;  // "base" or "mixed" for a mixed offer
  std::int64_t matched_at = 0;
  std::int64_t matched_until = 0;
};

struct Trader {
  std::int64_t id = 0;
  std::string username;
  std::string name;
  std::string manual_status;  // online, busy or away, as the user set it
  std::optional<titles::WornTitle> title;
  std::int64_t credit = 100;
};

struct Order {
  std::int64_t id = 0;
  Trader owner;
  std::string slug;
  std::string direction;  // sell or buy
  std::int64_t qty = 0;   // still available
  Terms terms;
  std::optional<double> plat_eq;
  bool visible = true;
  std::int64_t public_at = 0;
  std::optional<std::int64_t> subject_rank;
  std::string status;  // open, matched, done or withdrawn
  std::int64_t created_at = 0;
  std::vector<Claim> claims;

  std::int64_t claimed_qty() const {
    std::int64_t sum = 0;
    for (const auto& claim : claims) sum += claim.qty;
    return sum;
  }
  bool pending(std::int64_t now) const { return now < public_at; }
  bool mixed_with_base() const { return terms.base && *terms.base > 0 && !terms.items.empty(); }
};

struct Deal {
  std::int64_t id = 0;
  std::string slug;
  std::string direction;
  std::int64_t qty = 0;
  std::optional<std::int64_t> rank;
  double unit_eq = 0;
  double plat_eq = 0;
  bool mixed = false;
  std::vector<TermItem> pkg_items;
  std::int64_t owner_id = 0;
  std::string owner_name;
  std::int64_t taker_id = 0;
  std::string taker_name;
  std::int64_t matched_at = 0;
  std::int64_t at = 0;
};

struct Flake {
  std::int64_t id = 0;
  std::int64_t order_id = 0;
  std::string slug;
  std::string direction;
  std::int64_t qty = 0;
  std::optional<std::string> opt;
  std::int64_t taker_id = 0;
  std::string taker_name;
  std::int64_t matched_at = 0;
  std::int64_t at = 0;
};

}  // namespace cv::service::trade
