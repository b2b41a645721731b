/*
 * Keeps the history of ended claims in the tables riven_deals and riven_flakes. deal_of and
 * flake_of copy a listing into a record and the inserts write it; the list queries share one
 * column list per table and map each row back by position. User names are not written with a
 * record but joined in from users on reading, so a list shows the name held there at that moment.
 */
#include "service/riven/record_store.hpp"

#include <string>

namespace cv::service::riven {
namespace {

using nlohmann::json;

// deal_row reads these columns by index, so a column added or moved here must be matched there.
// The inner joins leave out a deal whose seller or buyer has no users row.
constexpr std::string_view deal_columns =
    "SELECT d.id, d.listing_id, d.weapon_slug, d.weapon_family, d.price, d.seller_id, s.name, d.buyer_id, b.name,"
    " d.matched_at, d.at FROM riven_deals d JOIN users s ON s.id = d.seller_id JOIN users b ON b.id = d.buyer_id ";

// The same bond with flake_row: traits at 4 and flaked_by at 6 push the later columns on, so
// seller_id is column 7 here and column 5 in a deal.
constexpr std::string_view flake_columns =
    "SELECT f.id, f.listing_id, f.weapon_slug, f.weapon_family, f.traits, f.price, f.flaked_by, f.seller_id, s.name,"
    " f.taker_id, t.name, f.matched_at, f.at FROM riven_flakes f JOIN users s ON s.id = f.seller_id"
    " JOIN users t ON t.id = f.taker_id ";

// The flakes the user caused: withdrawn or returned as the seller, released as the claimer.
constexpr std::string_view caused_by =
    "(f.flaked_by = 'seller' AND f.seller_id = ?1) OR (f.flaked_by = 'claimer' AND f.taker_id = ?1)";

// The braces fill the record by position, so the column order and the order of its fields have to
// change together.
RivenDeal deal_row(const Statement& s) {
  return {s.column<std::int64_t>(0), s.column<std::string>(1),  s.column<std::string>(2),  s.column<std::string>(3),
          s.column<std::int64_t>(4), s.column<std::int64_t>(5), s.column<std::string>(6),  s.column<std::int64_t>(7),
          s.column<std::string>(8),  s.column<std::int64_t>(9), s.column<std::int64_t>(10)};
}

RivenFlake flake_row(const Statement& s) {
  // The `false` turns parse exceptions off: broken text gives a discarded value, which is no
  // array, so the row still loads with an empty trait list.
  json traits = json::parse(s.column<std::string>(4), nullptr, false);
  return {s.column<std::int64_t>(0),
          s.column<std::string>(1),
          s.column<std::string>(2),
          s.column<std::string>(3),
          traits.is_array() ? traits : json::array(),
          s.column<std::int64_t>(5),
          s.column<std::string>(6),
          s.column<std::int64_t>(7),
          s.column<std::string>(8),
          s.column<std::int64_t>(9),
          s.column<std::string>(10),
          s.column<std::int64_t>(11),
          s.column<std::int64_t>(12)};
}

}  // namespace

// The id stays 0, as insert_deal does not write it. Without a claimer the buyer is 0, and without
// a match time `at` stands in for it.
RivenDeal deal_of(const StoredListing& listing, std::int64_t at) {
  return {0,
          listing.id,
          listing.weapon_slug,
          listing.weapon_family,
          listing.price,
          listing.seller_id,
          listing.seller_name,
          listing.claimer_id.value_or(0),
          listing.claimer_name,
          listing.matched_at.value_or(at),
          at};
}

// Call it while the listing still holds its claim, since the taker and match time are read from
// there. `flaked_by` has to be 'seller' or 'claimer' for flakes_by_user and flake_count to find
// the row.
RivenFlake flake_of(const StoredListing& listing, std::string flaked_by, std::int64_t at) {
  return {0,
          listing.id,
          listing.weapon_slug,
          listing.weapon_family,
          listing.traits,
          listing.price,
          std::move(flaked_by),
          listing.seller_id,
          listing.seller_name,
          listing.claimer_id.value_or(0),
          listing.claimer_name,
          listing.matched_at.value_or(at),
          at};
}

cv::status insert_deal(Connection& conn, const RivenDeal& deal) {
  return conn.exec(
      "INSERT INTO riven_deals (listing_id, weapon_slug, weapon_family, price, seller_id, buyer_id, matched_at, at)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      deal.listing_id, deal.weapon_slug, deal.weapon_family, deal.price, deal.seller_id, deal.buyer_id, deal.matched_at,
      deal.at);
}

// Traits are stored as JSON text, which flake_row parses back.
cv::status insert_flake(Connection& conn, const RivenFlake& flake) {
  return conn.exec(
      "INSERT INTO riven_flakes (listing_id, weapon_slug, weapon_family, traits, price, flaked_by, seller_id,"
      " taker_id, matched_at, at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      flake.listing_id, flake.weapon_slug, flake.weapon_family, flake.traits.dump(), flake.price, flake.flaked_by,
      flake.seller_id, flake.taker_id, flake.matched_at, flake.at);
}

// Deals settled in one sweep share the same `at`, so the id decides their order, the higher first.
cv::result<std::vector<RivenDeal>> deals_of_user(Connection& conn, std::int64_t user, std::int64_t limit) {
  return conn.mapped(
      std::string(deal_columns) + "WHERE d.seller_id = ?1 OR d.buyer_id = ?1 ORDER BY d.at DESC, d.id DESC LIMIT ?2",
      deal_row, user, limit);
}

// Lists a flake for both parties whoever caused it: one released by the claimer shows up for the
// seller here, but not in flakes_by_user.
cv::result<std::vector<RivenFlake>> flakes_of_user(Connection& conn, std::int64_t user, std::int64_t limit) {
  return conn.mapped(
      std::string(flake_columns) + "WHERE f.seller_id = ?1 OR f.taker_id = ?1 ORDER BY f.at DESC, f.id DESC LIMIT ?2",
      flake_row, user, limit);
}

// caused_by is two conditions joined by OR without brackets around the pair; a further AND
// condition would bind to its second half alone unless brackets are added.
cv::result<std::vector<RivenFlake>> flakes_by_user(Connection& conn, std::int64_t user, std::int64_t limit) {
  return conn.mapped(
      std::string(flake_columns) + "WHERE " + std::string(caused_by) + " ORDER BY f.at DESC, f.id DESC LIMIT ?2",
      flake_row, user, limit);
}

// Counted in SQL, because the length of deals_of_user stops at its limit.
cv::result<std::int64_t> deal_count(Connection& conn, std::int64_t user) {
  auto count = conn.value<std::int64_t>("SELECT count(*) FROM riven_deals WHERE seller_id = ?1 OR buyer_id = ?1", user);
  if (!count) return cv::fail(count.error());
  return count->value_or(0);
}

// The alias f is required, as caused_by names its columns through it.
cv::result<std::int64_t> flake_count(Connection& conn, std::int64_t user) {
  auto count = conn.value<std::int64_t>("SELECT count(*) FROM riven_flakes f WHERE " + std::string(caused_by), user);
  if (!count) return cv::fail(count.error());
  return count->value_or(0);
}

}  // namespace cv::service::riven
