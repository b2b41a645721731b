/*
 * Shapes past deals and flakes as JSON. Row and user ids go out as strings, because a JavaScript
 * number is exact only up to 2^53, and times as ISO UTC text.
 */
#include "service/riven/record_json.hpp"

#include <string>

#include "service/core/clock.hpp"

namespace cv::service::riven {

using nlohmann::json;

json deal_json(const RivenDeal& deal, std::int64_t user) {
  // Only the seller is compared: with seller 7 and buyer 9, user 7 gets "sold" and the buyer's
  // name, while any other user gets "bought", so pass one of the two parties.
  bool sold = deal.seller_id == user;
  return {{"id", std::to_string(deal.id)},
          {"listingId", deal.listing_id},
          {"weaponSlug", deal.weapon_slug},
          {"weaponFamily", deal.weapon_family},
          {"price", deal.price},
          {"at", iso_utc_millis(deal.at)},
          {"role", sold ? "sold" : "bought"},
          {"counterparty", sold ? deal.buyer_name : deal.seller_name}};
}

// Names both parties in full, so unlike a deal it does not depend on who is looking.
json flake_json(const RivenFlake& flake) {
  return {{"id", std::to_string(flake.id)},
          {"listingId", flake.listing_id},
          {"weaponSlug", flake.weapon_slug},
          {"weaponFamily", flake.weapon_family},
          {"traits", flake.traits},
          {"price", flake.price},
          {"flakedBy", flake.flaked_by},
          {"seller", {{"id", std::to_string(flake.seller_id)}, {"name", flake.seller_name}}},
          {"taker", {{"id", std::to_string(flake.taker_id)}, {"name", flake.taker_name}}},
          {"matchedAt", iso_utc_millis(flake.matched_at)},
          {"at", iso_utc_millis(flake.at)}};
}

}  // namespace cv::service::riven
