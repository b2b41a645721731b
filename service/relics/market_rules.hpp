#pragma once
// What the market routes accept: the slug lists pages ask quotes for, and the quote states an
// administrator may force.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "src/common/result.hpp"

namespace cv::service::relics {

// The pages ask in chunks of this many, so a longer list is a fault of the caller.
constexpr std::size_t max_slugs_per_request = 60;
constexpr std::size_t max_slug_length = 120;

// Lower-case letters, digits and "_", 1 to 120 of them.
bool is_slug(std::string_view text);

// The comma-separated entries, blanks removed and lower-cased, without empty entries or
// repeats, in the order given; the text fit to show when an entry is not a slug. May be empty.
cv::result<std::vector<std::string>> split_slugs(std::string_view text);

// split_slugs, holding one to `max_slugs_per_request` of them.
cv::result<std::vector<std::string>> slug_list(std::string_view text);

// "refreshing", "stale", "error", or "fresh", which lifts a forced state.
bool is_forcible_status(std::string_view status);

}  // namespace cv::service::relics
