#pragma once
// The riven market's records as the store reads them: a listing with its seller and the claim
// on it, and the deals and flakes that claims end in.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace cv::service::riven {

struct StoredListing {
  std::string id;
  std::int64_t seller_id = 0;
  std::string seller_name;
  std::string seller_status;  // online, busy or away, as the seller set it
  std::string weapon_slug;
  std::string weapon_family;
  nlohmann::json traits;
  std::string polarity;
  std::int64_t rank = 0;
  std::int64_t max_rank = 0;
  std::int64_t rolls = 0;
  std::int64_t price = 0;
  std::string status;  // open, matched, done or cancelled
  std::int64_t created_at = 0;
  // The claim, while one holds it; the buyer stays named once it became a deal.
  std::optional<std::int64_t> claimer_id;
  std::string claimer_name;
  std::optional<std::int64_t> matched_at;
  std::optional<std::int64_t> matched_until;
};

struct RivenDeal {
  std::int64_t id = 0;
  std::string listing_id;
  std::string weapon_slug;
  std::string weapon_family;
  std::int64_t price = 0;
  std::int64_t seller_id = 0;
  std::string seller_name;
  std::int64_t buyer_id = 0;
  std::string buyer_name;
  std::int64_t matched_at = 0;
  std::int64_t at = 0;
};

// A claim undone without a deal, by the seller (a withdrawal or a release) or by the claimer.
struct RivenFlake {
  std::int64_t id = 0;
  std::string listing_id;
  std::string weapon_slug;
  std::string weapon_family;
  nlohmann::json traits;
  std::int64_t price = 0;
  std::string flaked_by;  // "seller" or "claimer"
  std::int64_t seller_id = 0;
  std::string seller_name;
  std::int64_t taker_id = 0;
  std::string taker_name;
  std::int64_t matched_at = 0;
  std::int64_t at = 0;
};

}  // namespace cv::service::riven
