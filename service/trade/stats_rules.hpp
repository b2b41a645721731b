#pragma once
// What the market statistics accept: the list of slugs a page asks about. No SQL, no HTTP.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/reply.hpp"

namespace cv::service::trade {

// The price dictionary asks for the rows it shows, in chunks of this many.
constexpr std::size_t max_stats_slugs = 60;

struct StatsQuery {
  std::vector<std::string> slugs;  // lower case, no repeats, in the order asked
  Verdict refusal;
};

// The `slugs` parameter, comma-separated: 400 TRADE_BAD_SLUGS when it is missing, names no
// slug or holds an entry that is not one (letters, digits and "_", at most 120), 400
// TRADE_TOO_MANY_SLUGS past `max_stats_slugs`.
StatsQuery stats_query(const std::optional<std::string>& slugs);

}  // namespace cv::service::trade
