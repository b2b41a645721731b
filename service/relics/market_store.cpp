/*
 * Reads the ducats and forced state that quotes are made from, and sets or lifts that state.
 */
#include "service/relics/market_store.hpp"

#include <tuple>

namespace cv::service::relics {

cv::result<std::vector<QuoteInputs>> MarketStore::inputs(std::span<const std::string> slugs) {
  return db_.with([&](Connection& conn) -> cv::result<std::vector<QuoteInputs>> {
    std::vector<QuoteInputs> out;
    out.reserve(slugs.size());
    for (const auto& slug : slugs) {
      // Two scalar subqueries always yield one row, with NULL for what isn't found. An unknown
      // slug thus still gets an entry, with both fields empty, which keeps the result aligned with
      // `slugs`. ?1 appears twice but is bound once.
      auto found = conn.row<std::tuple<std::optional<std::int64_t>, std::optional<std::string>>>(
          "SELECT (SELECT ducats FROM market_items WHERE slug = ?1),"
          " (SELECT status FROM market_quote_states WHERE slug = ?1)",
          slug);
      if (!found) return cv::fail(found.error());
      auto [ducats, forced] = found->value_or(std::tuple<std::optional<std::int64_t>, std::optional<std::string>>{});
      out.push_back({ducats, forced});
    }
    return out;
  });
}

cv::status MarketStore::force_status(std::string_view slug, std::string_view status) {
  return db_.with([&](Connection& conn) {
    // Deleting a row that isn't there is no error in SQL, so lifting a state twice does no harm.
    if (status.empty()) return conn.exec("DELETE FROM market_quote_states WHERE slug = ?", slug);
    return conn.exec("INSERT OR REPLACE INTO market_quote_states (slug, status) VALUES (?, ?)", slug, status);
  });
}

}  // namespace cv::service::relics
