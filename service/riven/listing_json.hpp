#pragma once
// A riven listing on the wire: the draft the listing dialog sends, and the listing as the
// market reads it (ids and times as text, the traits as they were listed).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "service/riven/listing_model.hpp"
#include "service/riven/listing_rules.hpp"
#include "src/common/result.hpp"

namespace cv::service::riven {

// {weaponSlug, weaponFamily, traits: [{tag, zh?, value, neg}], polarity, rank, maxRank, rolls, price}
cv::result<ListingDraft> draft_from_json(const nlohmann::json& body);
// The traits as listed: {tag, zh, value rounded to 0.01, neg} and `spliced` for splice results.
nlohmann::json traits_json(const std::vector<ListedTrait>& traits);
// The claimer is named to the two parties only, as the item market shows claims; the seller's
// presence is how others see the seller now.
nlohmann::json listing_json(const StoredListing& listing, std::int64_t viewer, const std::string& seller_presence);

}  // namespace cv::service::riven
