/*
 * Answers whether a caller may claim, release, confirm or withdraw a listing, from the listing's
 * status and the two user ids alone. An empty verdict means the step is allowed; otherwise it
 * holds the HTTP status, code and message to send back. The order of the checks decides which
 * refusal a caller sees when several apply.
 */
#include "service/riven/claim_rules.hpp"

#include <utility>

#include "service/riven/errors.hpp"

namespace cv::service::riven {
namespace {

Refusal refused(int status, std::string_view code, std::string text) {
  return {status, std::string(code), std::move(text)};
}

// Together with is_claimed this splits the statuses in three; whatever neither function matches is
// treated as open.
bool is_closed(std::string_view status) {
  return status == "done" || status == "cancelled" || status == "closed";
}

// Sold and withdrawn share one code and differ in the message.
Verdict closed_refusal(const StoredListing& listing) {
  if (listing.status == "done") return refused(409, errors::listing_closed, "这张紫卡已成交");
  return refused(409, errors::listing_closed, "挂单已撤下");
}

}  // namespace

bool is_claimed(std::string_view status) {
  return status == "matched" || status == "claimed";
}

// Matching is exact: "done" gives {"done"}, while "Done" or "sold" gives nullopt, which differs
// from an empty request.
std::optional<std::vector<std::string>> statuses_asked(const std::optional<std::string>& asked) {
  if (!asked || asked->empty() || *asked == "active") return std::vector<std::string>{"open", "claimed", "matched"};
  for (std::string_view status : {"open", "claimed", "matched", "done", "cancelled", "closed"}) {
    if (*asked == status) return std::vector<std::string>{*asked};
  }
  return std::nullopt;
}

// Ownership comes first, so a seller gets own_listing even when the listing is closed or taken.
Verdict claim_verdict(const StoredListing& listing, std::int64_t caller) {
  if (listing.seller_id == caller) return refused(409, errors::own_listing, "不能认领自己的紫卡");
  if (is_closed(listing.status)) return closed_refusal(listing);
  if (is_claimed(listing.status)) return refused(409, errors::listing_taken, "这张紫卡已被认领");
  return std::nullopt;
}

Verdict release_verdict(const StoredListing& listing, std::int64_t caller) {
  // An empty claimer_id equals no caller, so on an unclaimed listing everyone but the seller stops
  // here with 403, and the seller goes on to not_claimed.
  if (listing.seller_id != caller && listing.claimer_id != caller) {
    return refused(403, errors::not_party, "只有卖家或认领人可以解除认领");
  }
  if (!is_claimed(listing.status)) return refused(409, errors::not_claimed, "这张紫卡没有进行中的认领");
  return std::nullopt;
}

Verdict done_verdict(const StoredListing& listing, std::int64_t caller) {
  if (listing.seller_id != caller) return refused(403, errors::not_seller, "只有卖家可以确认交付");
  if (!is_claimed(listing.status)) return refused(409, errors::not_claimed, "这张紫卡没有进行中的认领");
  return std::nullopt;
}

// A claimed listing passes too; on_cancel then records the flake.
Verdict cancel_verdict(const StoredListing& listing, std::int64_t caller) {
  if (listing.seller_id != caller) return refused(403, errors::not_seller, "只有卖家可以撤销挂单");
  if (is_closed(listing.status)) return closed_refusal(listing);
  return std::nullopt;
}

// Relies on a verdict having passed first, since any caller who is not the seller is taken for the
// claimer.
std::string_view flaked_by(const StoredListing& listing, std::int64_t caller) {
  return listing.seller_id == caller ? "seller" : "claimer";
}

}  // namespace cv::service::riven
