/*
 * Turns claims past their deadline into deals, and builds the views and notices of riven listings.
 * settle_due_rivens reads the clock once, settles the due listings inside one transaction and
 * passes the collected notices on only after that has succeeded.
 */
#include "service/riven/riven_market.hpp"

#include "service/riven/listing_json.hpp"
#include "service/riven/listing_store.hpp"
#include "service/riven/record_store.hpp"

namespace cv::service::riven {
namespace {

cv::status settle_listing(Connection& conn, const std::string& id, std::int64_t now,
                          std::vector<trade::Notice>& notices) {
  auto found = load_listing(conn, id);
  if (!found) return cv::fail(found.error());
  // A listing that is gone is no failure, so the rest of the sweep goes on.
  if (!*found) return cv::ok();
  StoredListing& listing = **found;
  if (auto stored = insert_deal(conn, deal_of(listing, now)); !stored) return stored;
  listing.status = "done";
  // Only the deadline is cleared; the claimer and match time stay on the finished listing, and the
  // notices below still need the claimer.
  listing.matched_until.reset();
  if (auto saved = save_claim_state(conn, listing); !saved) return saved;
  std::string text = card_name(listing) + " 认领超时，已按成交结算";
  notices.push_back(riven_notice(listing.seller_id, "紫卡认领已自动成交", text, listing));
  if (listing.claimer_id) notices.push_back(riven_notice(*listing.claimer_id, "紫卡认领已自动成交", text, listing));
  return cv::ok();
}

}  // namespace

std::string seller_presence(const trade::Market& market, const StoredListing& listing) {
  // Only the id and the manual status are filled in; the other fields keep their defaults when
  // presence_of judges the seller.
  trade::Trader seller;
  seller.id = listing.seller_id;
  seller.manual_status = listing.seller_status;
  return market.presence_of(seller);
}

nlohmann::json listing_view(const trade::Market& market, const StoredListing& listing, std::int64_t viewer) {
  return listing_json(listing, viewer, seller_presence(market, listing));
}

trade::Notice riven_notice(std::int64_t user, std::string title, std::string body, const StoredListing& listing) {
  return {user, "notification", {"trade", std::move(title), std::move(body), "/trade?riven=" + listing.id}, ""};
}

std::string card_name(const StoredListing& listing) {
  return "「" + listing.weapon_family + " 紫卡」";
}

cv::status settle_due_rivens(trade::Market& market) {
  std::int64_t now = market.services.clock.now_ms();
  std::vector<trade::Notice> notices;
  auto done = market.services.db.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      auto due = due_listings(conn, now);
      if (!due) return cv::fail(due.error());
      for (const auto& id : *due) {
        // The first failure ends the sweep and becomes the transaction's result, so no notices go
        // out.
        if (auto settled = settle_listing(conn, id, now, notices); !settled) return settled;
      }
      return cv::ok();
    });
  });
  if (!done) return done;
  // Told after the transaction, so nobody hears of a deal that was not stored.
  trade::tell(market, notices);
  return cv::ok();
}

}  // namespace cv::service::riven
