#pragma once
// The riven market's history in SQLite: the deals claims ended in and the flakes they were
// undone as. SQL only, on the caller's connection; the trader page reads them too.
#include <cstdint>
#include <vector>

#include "service/core/connection.hpp"
#include "service/riven/listing_model.hpp"

namespace cv::service::riven {

// The deal a held claim becomes at `at`, confirmed or settled; the flake it becomes when undone.
RivenDeal deal_of(const StoredListing& listing, std::int64_t at);
RivenFlake flake_of(const StoredListing& listing, std::string flaked_by, std::int64_t at);

cv::status insert_deal(Connection& conn, const RivenDeal& deal);
cv::status insert_flake(Connection& conn, const RivenFlake& flake);

// Newest first: the deals the user sold or bought in, the flakes the user was a party to,
// and the flakes the user caused.
cv::result<std::vector<RivenDeal>> deals_of_user(Connection& conn, std::int64_t user, std::int64_t limit);
cv::result<std::vector<RivenFlake>> flakes_of_user(Connection& conn, std::int64_t user, std::int64_t limit);
cv::result<std::vector<RivenFlake>> flakes_by_user(Connection& conn, std::int64_t user, std::int64_t limit);

// How many deals the user took part in and how many flakes the user caused, in all.
cv::result<std::int64_t> deal_count(Connection& conn, std::int64_t user);
cv::result<std::int64_t> flake_count(Connection& conn, std::int64_t user);

}  // namespace cv::service::riven
