#pragma once
// A riven listing on the wire: the draft the listing dialog sends, and the listing as the
// market reads it (ids and times as text, the traits as they were listed).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "service/riven/listing_rules.hpp"
#include "src/common/result.hpp"

namespace cv::service::riven {

// A listing as stored, with its seller's name.
struct StoredListing {
  std::string id;
  std::int64_t seller_id = 0;
  std::string seller_name;
  std::string weapon_slug;
  std::string weapon_family;
  nlohmann::json traits;
  std::string polarity;
  std::int64_t rank = 0;
  std::int64_t max_rank = 0;
  std::int64_t rolls = 0;
  std::int64_t price = 0;
  std::string status;
  std::int64_t created_at = 0;
};

// {weaponSlug, weaponFamily, traits: [{tag, zh?, value, neg}], polarity, rank, maxRank, rolls, price}
cv::result<ListingDraft> draft_from_json(const nlohmann::json& body);
// The traits as listed: {tag, zh, value rounded to 0.01, neg} and `spliced` for splice results.
nlohmann::json traits_json(const std::vector<ListedTrait>& traits);
nlohmann::json listing_json(const StoredListing& listing);

}  // namespace cv::service::riven
