#pragma once
// What the riven market allows once a listing is up, as pure decisions over the stored listing:
// anyone but the seller claims an open listing, the seller confirms the claim's delivery, the
// seller or the claimer undoes the claim, the seller withdraws a listing that is not yet sold.
// The same ownership rules as the item market; no SQL, no HTTP.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/core/reply.hpp"
#include "service/riven/listing_model.hpp"

namespace cv::service::riven {

// A claim undone after it held costs the one who undid it this much credit, as in the item market.
constexpr std::int64_t flake_credit = -5;

// Both names the pages know for a held listing.
bool is_claimed(std::string_view status);

// The stored statuses a list request asks for: "active" (open and claimed), one status, or
// none when the text names no status. Nothing asked means "active".
std::optional<std::vector<std::string>> statuses_asked(const std::optional<std::string>& asked);

Verdict claim_verdict(const StoredListing& listing, std::int64_t caller);
Verdict release_verdict(const StoredListing& listing, std::int64_t caller);
Verdict done_verdict(const StoredListing& listing, std::int64_t caller);
Verdict cancel_verdict(const StoredListing& listing, std::int64_t caller);

// "seller" or "claimer": who undoes the claim when the caller releases or withdraws it.
std::string_view flaked_by(const StoredListing& listing, std::int64_t caller);

}  // namespace cv::service::riven
