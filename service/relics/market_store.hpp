#pragma once
// What quotes are made from: the catalogue's items and the states an administrator forced.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/database.hpp"
#include "service/relics/quote_rules.hpp"

namespace cv::service::relics {

class MarketStore {
 public:
  explicit MarketStore(Database& db) : db_(db) {}

  // One entry per slug, in the same order.
  cv::result<std::vector<QuoteInputs>> inputs(std::span<const std::string> slugs);
  // Forces refreshing, stale or error on the slug; an empty status lifts it.
  cv::status force_status(std::string_view slug, std::string_view status);

 private:
  Database& db_;
};

}  // namespace cv::service::relics
