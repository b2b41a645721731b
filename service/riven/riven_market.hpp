#pragma once
// What the riven routes share with the item market: its presence and claim deadlines, its
// notices on the users' streams, and settling what time has decided before anything is read.
#include <cstdint>
#include <string>
#include <vector>

#include "service/riven/listing_model.hpp"
#include "service/trade/market.hpp"

namespace cv::service::riven {

// How others see the listing's seller now.
std::string seller_presence(const trade::Market& market, const StoredListing& listing);

// The listing as `viewer` (0 for a guest) sees it.
nlohmann::json listing_view(const trade::Market& market, const StoredListing& listing, std::int64_t viewer);

// A "trade" notification about a listing, linking to it on the market page.
trade::Notice riven_notice(std::int64_t user, std::string title, std::string body, const StoredListing& listing);

// "「<family> 紫卡」", as notices name a listing.
std::string card_name(const StoredListing& listing);

// Settles every claim past its deadline as a deal, as if the seller had confirmed it, and tells
// both parties. Every riven route and the trader page call it first.
cv::status settle_due_rivens(trade::Market& market);

}  // namespace cv::service::riven
