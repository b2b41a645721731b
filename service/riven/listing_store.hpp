#pragma once
// Riven listings in SQLite: SQL only, on the caller's connection, so that a route loads,
// decides and writes inside one transaction and two claims on one listing never both pass.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/core/connection.hpp"
#include "service/riven/listing_model.hpp"
#include "service/riven/listing_rules.hpp"

namespace cv::service::riven {

// One page of the board: the listings and how many match in all.
struct ListingPage {
  std::vector<StoredListing> items;
  std::int64_t total = 0;
};

// Stores a checked draft as an open listing of the seller; answers its id.
cv::result<std::string> insert_listing(Connection& conn, std::int64_t seller_id, const ListingDraft& draft,
                                       std::int64_t now);
cv::result<std::optional<StoredListing>> load_listing(Connection& conn, const std::string& id);
// Newest first; `family` empty for every family, compared without case.
cv::result<ListingPage> listing_page(Connection& conn, const std::string& family,
                                     const std::vector<std::string>& statuses, std::int64_t offset, std::int64_t limit);
// The user's own listings, newest first, and those the user holds a claim on.
cv::result<std::vector<StoredListing>> listings_of_user(Connection& conn, std::int64_t user, std::int64_t limit);
// The seller's open and claimed listings, newest first.
cv::result<std::vector<StoredListing>> active_listings_of_seller(Connection& conn, std::int64_t seller);
// Writes back what a claim changes: status, claimer and its times.
cv::status save_claim_state(Connection& conn, const StoredListing& listing);
// Ids of claimed listings whose deadline has passed, oldest deadline first.
cv::result<std::vector<std::string>> due_listings(Connection& conn, std::int64_t now);

}  // namespace cv::service::riven
