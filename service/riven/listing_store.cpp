#include "service/riven/listing_store.hpp"

#include <cmath>

#include "service/core/random_uuid.hpp"

namespace cv::service::riven {

cv::result<StoredListing> ListingStore::create(std::int64_t seller_id, const ListingDraft& draft, std::int64_t now) {
  StoredListing listing{new_uuid(),
                        seller_id,
                        "",
                        draft.weapon_slug,
                        draft.weapon_family,
                        traits_json(draft.traits),
                        draft.polarity,
                        std::llround(draft.rank),
                        std::llround(draft.max_rank),
                        std::llround(draft.rolls),
                        std::llround(draft.price),
                        "open",
                        now};
  return db_.with([&](Connection& conn) -> cv::result<StoredListing> {
    auto saved = conn.exec(
        "INSERT INTO riven_listings (id, seller_id, weapon_slug, weapon_family, traits, polarity, rank, max_rank,"
        " rolls, price, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        listing.id, listing.seller_id, listing.weapon_slug, listing.weapon_family, listing.traits.dump(),
        listing.polarity, listing.rank, listing.max_rank, listing.rolls, listing.price, listing.status,
        listing.created_at);
    if (!saved) return cv::fail(saved.error());
    auto name = conn.value<std::string>("SELECT name FROM users WHERE id = ?", seller_id);
    if (!name) return cv::fail(name.error());
    listing.seller_name = name->value_or("");
    return listing;
  });
}

}  // namespace cv::service::riven
