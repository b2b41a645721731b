#pragma once
// The riven market's history on the wire: deals as one of their parties sees them, and flakes.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "service/riven/listing_model.hpp"

namespace cv::service::riven {

// {id, listingId, weaponSlug, weaponFamily, price, at, role, counterparty}, from `user`'s side:
// "sold" when the user was the seller, else "bought"; the counterparty is the other's name.
nlohmann::json deal_json(const RivenDeal& deal, std::int64_t user);
// {id, listingId, weaponSlug, weaponFamily, traits, price, flakedBy, seller, taker, matchedAt, at}
nlohmann::json flake_json(const RivenFlake& flake);

}  // namespace cv::service::riven
