#pragma once
// Market quotes made here: nothing outside this machine can be reached, so each slug gets a
// stand-in order book that depends only on the slug and the hour, the same on every call
// within the hour and on every machine.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cv::service::relics {

struct QuoteSample {
  std::int64_t price;
  std::int64_t volume;
};

struct Quote {
  std::string slug;
  double price = 0;  // mean of the three cheapest sell orders, 0 without orders
  std::int64_t ducats = 0;
  std::string status;  // fresh, empty, stale, missing, refreshing or error
  std::optional<std::string> fetched_at;
  std::optional<std::string> last_error;
  std::vector<QuoteSample> top10;  // the cheapest sell orders, cheapest first
};

// What the service holds about a slug when it is asked.
struct QuoteInputs {
  std::optional<std::int64_t> catalog_ducats;  // empty: the catalogue has no such item
  std::optional<std::string> forced_status;    // refreshing, stale or error, set by an administrator
};

Quote make_quote(const std::string& slug, const QuoteInputs& inputs, std::int64_t now_seconds);

// Whether a quote's status leaves the answer partial.
bool is_settled(const Quote& quote);

}  // namespace cv::service::relics
