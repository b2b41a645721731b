/*
 * Checks and normalises what the market routes are given. Slug text is split, cleaned and tested
 * entry by entry, and the limits on the list's length apply to the result.
 */
#include "service/relics/market_rules.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace cv::service::relics {
namespace {

constexpr std::array<std::string_view, 4> forcible_statuses{"refreshing", "stale", "error", "fresh"};

}  // namespace

bool is_slug(std::string_view text) {
  // The character is taken as unsigned because the cctype functions are undefined for negative
  // values.
  return !text.empty() && text.size() <= max_slug_length && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::islower(c) || std::isdigit(c) || c == '_';
  });
}

cv::result<std::vector<std::string>> split_slugs(std::string_view text) {
  std::vector<std::string> out;
  // "Ab, c,,ab" gives "ab" and "c": the empty entry and the repeat are skipped.
  while (!text.empty()) {
    // Without a further comma, find returns npos and the minimum makes the rest the last entry;
    // the minimum below likewise keeps remove_prefix within the text.
    std::size_t comma = std::min(text.find(','), text.size());
    std::string slug(text.substr(0, comma));
    text.remove_prefix(std::min(comma + 1, text.size()));
    std::erase_if(slug, [](unsigned char c) { return std::isspace(c); });
    std::transform(slug.begin(), slug.end(), slug.begin(), [](unsigned char c) { return std::tolower(c); });
    if (slug.empty() || std::find(out.begin(), out.end(), slug) != out.end()) continue;
    if (!is_slug(slug)) return cv::fail("物品标识无效：" + slug);
    out.push_back(std::move(slug));
  }
  return out;
}

cv::result<std::vector<std::string>> slug_list(std::string_view text) {
  auto split = split_slugs(text);
  if (!split) return split;
  std::vector<std::string>& out = *split;
  if (out.empty()) return cv::fail("缺少参数 slugs");
  // Counted after repeats are gone, so 61 entries with one repeat still pass.
  if (out.size() > max_slugs_per_request) {
    return cv::fail("一次最多查询 " + std::to_string(max_slugs_per_request) + " 个物品，收到 " +
                    std::to_string(out.size()) + " 个");
  }
  return out;
}

bool is_forcible_status(std::string_view status) {
  return std::find(forcible_statuses.begin(), forcible_statuses.end(), status) != forcible_statuses.end();
}

}  // namespace cv::service::relics
