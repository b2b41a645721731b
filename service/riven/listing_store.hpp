#pragma once
// Riven listings in SQLite: SQL only. The riven market reads and changes the same table.
#include <cstdint>

#include "service/core/database.hpp"
#include "service/riven/listing_json.hpp"

namespace cv::service::riven {

class ListingStore {
 public:
  explicit ListingStore(Database& db) : db_(db) {}

  // Stores a checked draft as an open listing of the seller; answers it as stored.
  cv::result<StoredListing> create(std::int64_t seller_id, const ListingDraft& draft, std::int64_t now);

 private:
  Database& db_;
};

}  // namespace cv::service::riven
