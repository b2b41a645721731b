/*
 * Converts listings between JSON and the structs, in both directions. Reading a draft checks field
 * presence and types and leaves limits to check_listing. traits_json makes the form that the store
 * keeps as text, and listing_json later sends those stored traits on unchanged. What a reader
 * learns about the claim depends on the viewer id passed in.
 */
#include "service/riven/listing_json.hpp"

#include <cmath>

#include "service/core/clock.hpp"
#include "service/core/request.hpp"
#include "service/core/time_json.hpp"
#include "service/riven/claim_rules.hpp"
#include "service/riven/stat_tags.hpp"

namespace cv::service::riven {
namespace {

using nlohmann::json;

// Accepts whole and fractional JSON numbers, so 7.5 gets through to be refused by the rank rule,
// while the text "8" fails here.
cv::result<double> number_field(const json& body, std::string_view key) {
  auto found = body.find(key);
  if (found == body.end() || !found->is_number()) return cv::fail("参数 " + std::string(key) + " 须为数字");
  return found->get<double>();
}

// tag and neg must be readable; zh and value may be absent or null, leaving an empty name and no
// value.
cv::result<ListedTrait> trait_from_json(const json& row) {
  if (!row.is_object()) return cv::fail("参数 traits 的每一项须为对象");
  auto tag = text_field(row, "tag");
  auto neg = bool_field(row, "neg");
  if (auto bad = first_error(tag, neg)) return cv::fail(*bad);
  ListedTrait trait{*tag, "", std::nullopt, *neg};
  if (auto zh = row.find("zh"); zh != row.end() && !zh->is_null()) {
    if (!zh->is_string()) return cv::fail("参数 zh 须为文本");
    trait.zh = std::string(trim(zh->get_ref<const std::string&>()));
  }
  // A missing value is the listing rule's to refuse, not the reader's.
  if (auto value = row.find("value"); value != row.end() && !value->is_null()) {
    // A value of the wrong type is a malformed request and fails here, unlike an absent one.
    if (!value->is_number()) return cv::fail("参数 value 须为数字");
    trait.value = value->get<double>();
  }
  return trait;
}

}  // namespace

cv::result<ListingDraft> draft_from_json(const json& body) {
  auto slug = trimmed_text_field(body, "weaponSlug");
  auto family = trimmed_text_field(body, "weaponFamily");
  auto polarity = trimmed_text_field(body, "polarity");
  auto rank = number_field(body, "rank");
  auto max_rank = number_field(body, "maxRank");
  auto rolls = number_field(body, "rolls");
  auto price = number_field(body, "price");
  // Has to come before the draft is built, because that dereferences all seven results.
  if (auto bad = first_error(slug, family, polarity, rank, max_rank, rolls, price)) return cv::fail(*bad);
  auto rows = body.find("traits");
  if (rows == body.end() || !rows->is_array()) return cv::fail("参数 traits 须为列表");
  ListingDraft draft{*slug, *family, {}, *polarity, *rank, *max_rank, *rolls, *price};
  for (const auto& row : *rows) {
    // One unreadable trait fails the whole draft; no partial list is returned.
    auto trait = trait_from_json(row);
    if (!trait) return cv::fail(trait.error());
    draft.traits.push_back(std::move(*trait));
  }
  return draft;
}

json traits_json(const std::vector<ListedTrait>& traits) {
  json out = json::array();
  for (const auto& trait : traits) {
    // Rounds to two decimals: 54.318 becomes 5431.8, then 5432, then 54.32. A missing value would
    // be written as 0, which check_listing prevents by refusing such a draft beforehand.
    json row = {{"tag", trait.tag},
                {"zh", trait.zh},
                {"value", std::round(trait.value.value_or(0) * 100) / 100},
                {"neg", trait.neg}};
    // The key is present just for spliced stats; readers must take its absence as false.
    if (const KnownStat* stat = known_stat(trait.tag); stat && stat->spliced) row["spliced"] = true;
    out.push_back(std::move(row));
  }
  return out;
}

json listing_json(const StoredListing& listing, std::int64_t viewer, const std::string& seller_presence) {
  // Viewer 0 counts as nobody. With seller 7 and claimer 9, viewers 7 and 9 see the claimer, and
  // viewer 12 gets null for both claimer fields.
  bool party = viewer != 0 && (viewer == listing.seller_id || viewer == listing.claimer_id);
  // The seller is a party to an unclaimed listing too, so this test also guards the dereference of
  // claimer_id below.
  bool named = party && listing.claimer_id;
  return {{"id", listing.id},
          {"weaponSlug", listing.weapon_slug},
          {"weaponFamily", listing.weapon_family},
          {"traits", listing.traits},
          {"polarity", listing.polarity},
          {"rank", listing.rank},
          {"maxRank", listing.max_rank},
          {"rolls", listing.rolls},
          {"price", listing.price},
          {"seller_id", std::to_string(listing.seller_id)},
          {"seller_name", listing.seller_name},
          {"seller_presence", seller_presence},
          {"claimer_id", named ? json(std::to_string(*listing.claimer_id)) : json()},
          {"claimer_name", named ? json(listing.claimer_name) : json()},
          {"status", listing.status},
          {"created_at", iso_utc_millis(listing.created_at)},
          {"matched_until", is_claimed(listing.status) ? iso_time_or_null(listing.matched_until) : json()},
          {"grade", nullptr},
          {"est_low", nullptr},
          {"est_high", nullptr}};
}

}  // namespace cv::service::riven
