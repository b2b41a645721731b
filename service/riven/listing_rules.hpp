#pragma once
// What a riven listing must be before it goes on the market, as the listing dialog checks it:
// a known weapon, two to four known and distinct stats with values, two or three positives and
// at most one negative, a full-rank card, one of the three polarities and a whole price.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/reply.hpp"

namespace cv::service::riven {

constexpr std::size_t min_traits = 2;
constexpr std::size_t max_traits = 4;
constexpr std::size_t max_trait_name_length = 40;
constexpr double full_rank = 8;
// Far above any riven's price; keeps the numbers whole in storage.
constexpr double max_price = 999999;
constexpr double max_rolls = 999999;

// Numbers as sent, so that a fraction is refused by its own rule rather than by the reader.
struct ListedTrait {
  std::string tag;
  std::string zh;
  std::optional<double> value;
  bool neg = false;
};

struct ListingDraft {
  std::string weapon_slug;
  std::string weapon_family;
  std::vector<ListedTrait> traits;
  std::string polarity;
  double rank = 0;
  double max_rank = 0;
  double rolls = 0;
  double price = 0;
};

// The family of the riven weapon with this slug, or none.
std::optional<std::string_view> weapon_family(std::string_view slug);

bool is_listing_polarity(std::string_view key);

// The first rule the draft breaks, in the order the rules are listed above.
Verdict check_listing(const ListingDraft& draft);

}  // namespace cv::service::riven
