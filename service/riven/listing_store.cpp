/*
 * Reads and writes riven_listings through a connection the caller owns, so several calls can share
 * one transaction. The loading queries start from one column list and one row reader, which is why
 * they return equally complete listings. Inserting writes the fixed facts of a listing; afterwards
 * save_claim_state changes only the status and the claim.
 */
#include "service/riven/listing_store.hpp"

#include <cmath>

#include "service/core/random_uuid.hpp"
#include "service/riven/listing_json.hpp"

namespace cv::service::riven {
namespace {

using nlohmann::json;

// Columns are read by position, so their order must match listing_row. The claimer is left-joined
// because an open listing has none, and coalesce turns the missing name into empty text. The
// trailing space lets callers append their WHERE directly.
constexpr std::string_view listing_columns =
    "SELECT l.id, l.seller_id, s.name, s.manual_status, l.weapon_slug, l.weapon_family, l.traits, l.polarity, l.rank,"
    " l.max_rank, l.rolls, l.price, l.status, l.created_at, l.claimer_id, coalesce(c.name, ''), l.matched_at,"
    " l.matched_until FROM riven_listings l JOIN users s ON s.id = l.seller_id"
    " LEFT JOIN users c ON c.id = l.claimer_id ";

// Statuses travel as one JSON list bound to `json_each`, whatever their number.
constexpr std::string_view page_filter =
    "WHERE (?1 = '' OR lower(l.weapon_family) = lower(?1)) AND l.status IN (SELECT value FROM json_each(?2)) ";

// Indexes follow listing_columns from 0 to 17; a column inserted in the middle shifts all the
// later ones.
StoredListing listing_row(const Statement& s) {
  StoredListing listing;
  listing.id = s.column<std::string>(0);
  listing.seller_id = s.column<std::int64_t>(1);
  listing.seller_name = s.column<std::string>(2);
  listing.seller_status = s.column<std::string>(3);
  listing.weapon_slug = s.column<std::string>(4);
  listing.weapon_family = s.column<std::string>(5);
  // Parsing with exceptions off yields a discarded value for broken text. That is not an array, so
  // the next line replaces it with an empty list and the rest of the row stays readable.
  listing.traits = json::parse(s.column<std::string>(6), nullptr, false);
  if (!listing.traits.is_array()) listing.traits = json::array();
  listing.polarity = s.column<std::string>(7);
  listing.rank = s.column<std::int64_t>(8);
  listing.max_rank = s.column<std::int64_t>(9);
  listing.rolls = s.column<std::int64_t>(10);
  listing.price = s.column<std::int64_t>(11);
  listing.status = s.column<std::string>(12);
  listing.created_at = s.column<std::int64_t>(13);
  // Optional because the column is null while nobody holds a claim; the same goes for the two
  // match times.
  listing.claimer_id = s.column<std::optional<std::int64_t>>(14);
  listing.claimer_name = s.column<std::string>(15);
  listing.matched_at = s.column<std::optional<std::int64_t>>(16);
  listing.matched_until = s.column<std::optional<std::int64_t>>(17);
  return listing;
}

}  // namespace

// Expects a draft that passed check_listing: llround then changes no number, and traits_json finds
// a value on each trait. The new listing starts as open with its claim columns left unset.
cv::result<std::string> insert_listing(Connection& conn, std::int64_t seller_id, const ListingDraft& draft,
                                       std::int64_t now) {
  std::string id = new_uuid();
  auto saved = conn.exec(
      "INSERT INTO riven_listings (id, seller_id, weapon_slug, weapon_family, traits, polarity, rank, max_rank,"
      " rolls, price, status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'open', ?)",
      id, seller_id, draft.weapon_slug, draft.weapon_family, traits_json(draft.traits).dump(), draft.polarity,
      std::llround(draft.rank), std::llround(draft.max_rank), std::llround(draft.rolls), std::llround(draft.price),
      now);
  if (!saved) return cv::fail(saved.error());
  return id;
}

// Three outcomes: an error when the query fails, an empty optional when no row has the id, or the
// listing.
cv::result<std::optional<StoredListing>> load_listing(Connection& conn, const std::string& id) {
  auto found = conn.mapped(std::string(listing_columns) + "WHERE l.id = ?", listing_row, id);
  if (!found) return cv::fail(found.error());
  if (found->empty()) return std::optional<StoredListing>{};
  return std::optional<StoredListing>{std::move(found->front())};
}

// Returns one page and the size of the whole filtered set. With limit 100 and offset 200 it gives
// matches 201 to 300. The rowid settles the order of listings created in the same millisecond, and
// an empty family switches that filter off.
cv::result<ListingPage> listing_page(Connection& conn, const std::string& family,
                                     const std::vector<std::string>& statuses, std::int64_t offset,
                                     std::int64_t limit) {
  // Three statuses become the text ["open","claimed","matched"], so the SQL stays the same for any
  // number of them.
  std::string asked = json(statuses).dump();
  auto items = conn.mapped(std::string(listing_columns) + std::string(page_filter) +
                               "ORDER BY l.created_at DESC, l.rowid DESC LIMIT ?3 OFFSET ?4",
                           listing_row, family, asked, limit, offset);
  if (!items) return cv::fail(items.error());
  // Uses the same filter and bindings as the page, so both describe the same selection; the filter
  // reads listing columns alone and needs no join.
  auto total =
      conn.value<std::int64_t>("SELECT count(*) FROM riven_listings l " + std::string(page_filter), family, asked);
  if (!total) return cv::fail(total.error());
  return ListingPage{std::move(*items), total->value_or(0)};
}

// A seller gets their listings in whatever status, a claimer just those still held. Once a claim
// ends in a deal, the listing drops out of the buyer's result. The numbered ?1 lets one bound id
// serve both sides of the OR.
cv::result<std::vector<StoredListing>> listings_of_user(Connection& conn, std::int64_t user, std::int64_t limit) {
  return conn.mapped(std::string(listing_columns) +
                         "WHERE l.seller_id = ?1 OR (l.claimer_id = ?1 AND l.status IN ('claimed', 'matched'))"
                         " ORDER BY l.created_at DESC, l.rowid DESC LIMIT ?2",
                     listing_row, user, limit);
}

cv::result<std::vector<StoredListing>> active_listings_of_seller(Connection& conn, std::int64_t seller) {
  return conn.mapped(std::string(listing_columns) +
                         "WHERE l.seller_id = ? AND l.status IN ('open', 'claimed', 'matched')"
                         " ORDER BY l.created_at DESC, l.rowid DESC",
                     listing_row, seller);
}

// Edits to other members, such as claimer_name or price, are not stored. The update matches on the
// id without looking at the old status, so load, decide and save inside one transaction, as
// change_listing does.
cv::status save_claim_state(Connection& conn, const StoredListing& listing) {
  return conn.exec(
      "UPDATE riven_listings SET status = ?, claimer_id = ?, matched_at = ?, matched_until = ? WHERE id = ?",
      listing.status, listing.claimer_id, listing.matched_at, listing.matched_until, listing.id);
}

// Finds the claims whose hold has run out, earliest deadline first. The bound is inclusive: a
// deadline of 5000 is due at 5000 but not at 4999. A row with a null deadline is not matched.
cv::result<std::vector<std::string>> due_listings(Connection& conn, std::int64_t now) {
  auto rows = conn.rows<std::tuple<std::string>>(
      "SELECT id FROM riven_listings WHERE status IN ('claimed', 'matched') AND matched_until <= ?"
      " ORDER BY matched_until, rowid",
      now);
  if (!rows) return cv::fail(rows.error());
  std::vector<std::string> out;
  // Unpacks the one-column tuples and moves the ids out, as the rows are not needed afterwards.
  for (auto& [id] : *rows) out.push_back(std::move(id));
  return out;
}

}  // namespace cv::service::riven
