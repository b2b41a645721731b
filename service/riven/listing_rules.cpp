/*
 * Judges a listing draft against the market's rules and stops at the first one broken.
 * check_listing looks the weapon up in a compiled-in table, passes the traits to check_traits,
 * then tests polarity, rank, rolls and price. A draft that passes has a finite value on each trait
 * and whole numbers elsewhere, which the store relies on when it rounds them to integers.
 */
#include "service/riven/listing_rules.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

#include "service/core/text_controls.hpp"
#include "service/riven/errors.hpp"
#include "service/riven/stat_tags.hpp"
#include "service/team/room_rules.hpp"

namespace cv::service::riven {
namespace {

struct WeaponFamily {
  std::string_view slug;
  std::string_view family;
};

// Filled at compile time from the included list; weapon_family searches it from the front, so the
// first entry with a slug wins.
constexpr WeaponFamily weapon_families[] = {
#include "riven_weapon_families.inc"
};

constexpr std::string_view listing_polarities[] = {"madurai", "vazarin", "naramon"};

Refusal refused(std::string_view code, std::string text) {
  return {400, std::string(code), std::move(text)};
}

// Both bounds are allowed. 12 passes, while 12.5 fails because its floor is 12.
bool is_whole(double value, double low, double high) {
  return std::isfinite(value) && std::floor(value) == value && value >= low && value <= high;
}

Verdict check_traits(const std::vector<ListedTrait>& traits) {
  if (traits.size() < min_traits || traits.size() > max_traits)
    return refused(errors::listing_trait_count, "紫卡须有 2~4 条词条");
  // Holds views of the tags, which stay valid because the traits are not changed during the check.
  std::set<std::string_view> seen;
  for (const auto& trait : traits) {
    if (!known_stat(trait.tag)) return refused(errors::listing_unknown_stat, "未知的紫卡词条：" + trait.tag);
    if (!seen.insert(trait.tag).second) return refused(errors::listing_duplicate_stat, "同一词条只能出现一次");
    if (team::text_length(trait.zh) > max_trait_name_length || has_controls(trait.zh)) return bad_input("词条名无效");
    // Catches both a value left out of the request and one that is not finite.
    if (!trait.value || !std::isfinite(*trait.value))
      return refused(errors::listing_value_missing, "词条数值缺失——回卡面给每条词条补上数值后再上架");
  }
  auto negatives = std::count_if(traits.begin(), traits.end(), [](const ListedTrait& trait) { return trait.neg; });
  // Cast to a signed type to match what count_if returns. Four traits without a negative give 4
  // positives and are refused; three with one negative give 2 and pass.
  auto positives = static_cast<std::ptrdiff_t>(traits.size()) - negatives;
  if (positives < 2) return refused(errors::listing_shape, "词条不完整——先在卡面选好武器与至少 2 条正词条");
  if (positives > 3) return refused(errors::listing_shape, "紫卡最多 3 条正词条");
  if (negatives > 1) return refused(errors::listing_shape, "紫卡最多 1 条负词条");
  return std::nullopt;
}

}  // namespace

// The returned view points into the static table and so outlives the slug passed in.
std::optional<std::string_view> weapon_family(std::string_view slug) {
  auto found = std::find_if(std::begin(weapon_families), std::end(weapon_families),
                            [&](const WeaponFamily& entry) { return entry.slug == slug; });
  if (found == std::end(weapon_families)) return std::nullopt;
  return found->family;
}

bool is_listing_polarity(std::string_view key) {
  return std::find(std::begin(listing_polarities), std::end(listing_polarities), key) != std::end(listing_polarities);
}

Verdict check_listing(const ListingDraft& draft) {
  auto family = weapon_family(draft.weapon_slug);
  // Slug and family must agree; a known slug sent with another weapon's family is refused as
  // unknown.
  if (!family || *family != draft.weapon_family) return refused(errors::listing_unknown_weapon, "未知的紫卡武器");
  if (auto bad = check_traits(draft.traits)) return bad;
  if (!is_listing_polarity(draft.polarity)) return refused(errors::listing_polarity, "请选择紫卡极性槽");
  // Exact comparison works because 8 has an exact double form; 7.5 or a different maximum is
  // refused.
  if (draft.rank != full_rank || draft.max_rank != full_rank)
    return refused(errors::listing_rank, "紫卡须升到满级（Rank 8）才能上架");
  // Zero rolls are allowed, whereas the price below starts at 1.
  if (!is_whole(draft.rolls, 0, max_rolls)) return refused(errors::listing_rolls, "循环次数须为 0 或以上的整数");
  if (!is_whole(draft.price, 1, max_price)) return refused(errors::listing_price, "请填写一口价（白金）");
  return std::nullopt;
}

}  // namespace cv::service::riven
