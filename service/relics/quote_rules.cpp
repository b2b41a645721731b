#include "service/relics/quote_rules.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "service/core/clock.hpp"

namespace cv::service::relics {
namespace {

constexpr std::int64_t seconds_per_hour = 3600;
constexpr std::size_t book_depth = 10;
constexpr std::size_t averaged_orders = 3;
// About one listed item in sixteen has nobody selling it.
constexpr std::uint64_t unsold_one_in = 16;
constexpr std::string_view market_down_text = "市场接口暂时不可用";

// FNV-1a: fixed across compilers and runs, unlike std::hash.
std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Ten sell orders around a price of the item's own, moved a little every hour.
std::vector<QuoteSample> order_book(const std::string& slug, std::int64_t ducats, std::int64_t hour) {
  std::uint64_t item = fnv1a(slug);
  std::uint64_t hourly = fnv1a(slug + "@" + std::to_string(hour));
  std::int64_t usual = 2 + static_cast<std::int64_t>((item >> 8) % 25) + ducats / 4;
  std::int64_t price = std::max<std::int64_t>(1, usual * (85 + static_cast<std::int64_t>(hourly % 31)) / 100);
  std::vector<QuoteSample> book;
  for (std::size_t k = 0; k < book_depth; ++k) {
    if (k > 0) price += static_cast<std::int64_t>((hourly >> (5 + 2 * k)) & 3);
    book.push_back({price, 1 + static_cast<std::int64_t>((hourly >> (30 + 3 * k)) % 5)});
  }
  return book;
}

double mean_of_cheapest(const std::vector<QuoteSample>& book) {
  std::size_t n = std::min(averaged_orders, book.size());
  if (n == 0) return 0;
  double sum = 0;
  for (std::size_t k = 0; k < n; ++k) sum += static_cast<double>(book[k].price);
  return std::round(sum / static_cast<double>(n) * 100) / 100;
}

}  // namespace

Quote make_quote(const std::string& slug, const QuoteInputs& inputs, std::int64_t now_seconds) {
  Quote quote{slug, 0, 0, "missing", std::nullopt, std::nullopt, {}};
  if (!inputs.catalog_ducats) return quote;
  quote.ducats = *inputs.catalog_ducats;
  const std::string forced = inputs.forced_status.value_or("");
  // A stale or failed quote is the one of the hour before, which the market last gave.
  std::int64_t hour = now_seconds / seconds_per_hour - (forced == "stale" || forced == "error" ? 1 : 0);
  quote.fetched_at = iso_utc_millis(hour * seconds_per_hour * 1000);
  if (fnv1a(slug) % unsold_one_in != 0) quote.top10 = order_book(slug, quote.ducats, hour);
  quote.price = mean_of_cheapest(quote.top10);
  quote.status = forced.empty() ? (quote.top10.empty() ? "empty" : "fresh") : forced;
  if (forced == "error") quote.last_error = std::string(market_down_text);
  return quote;
}

bool is_settled(const Quote& quote) {
  return quote.status == "fresh" || quote.status == "empty";
}

}  // namespace cv::service::relics
