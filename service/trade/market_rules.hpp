#pragma once
// What the market allows, as pure decisions over plain records: no SQL, no HTTP. Every check a
// page makes before it asks is made here again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "service/core/reply.hpp"
#include "service/trade/market_model.hpp"

namespace cv::service::trade {

constexpr std::int64_t min_qty = 1;
constexpr std::int64_t max_qty = 99;
constexpr std::int64_t pending_ms = 60'000;
constexpr std::int64_t hour_ms = 3'600'000;
// A flake costs the taker this much credit.
constexpr std::int64_t flake_credit = -5;

// What the catalogue says of a slug: unknown, or known with its maximum rank (none: no ranks).
struct SlugFacts {
  bool known = false;
  std::optional<std::int64_t> max_rank;
};
using SlugLookup = std::function<SlugFacts(const std::string& slug)>;

struct OrderInput {
  std::string slug;
  std::string direction;
  std::int64_t qty = 1;
  Terms terms;
  bool visible = true;
  std::optional<std::int64_t> subject_rank;
};

// Any of these; absent members stay as they are.
struct OrderChanges {
  std::optional<std::int64_t> qty;
  std::optional<Terms> terms;
  std::optional<bool> visible;
  bool set_subject_rank = false;
  std::optional<std::int64_t> subject_rank;
};

Verdict order_input_verdict(const OrderInput& input, const SlugLookup& lookup);
Verdict change_verdict(const Order& order, std::int64_t caller, const OrderChanges& changes, const SlugLookup& lookup);
Verdict withdraw_verdict(const Order& order, std::int64_t caller);
// `opt` as sent: nothing, "base" or "mixed".
Verdict claim_verdict(const Order& order, std::int64_t caller, std::int64_t qty, const std::optional<std::string>& opt,
                      std::int64_t now);
// The claim a release or confirmation names: the given id, else the caller's own claim, else
// (for the owner) the first one.
const Claim* claim_named(const Order& order, std::int64_t caller, std::optional<std::int64_t> claim_id);
Verdict release_verdict(const Order& order, std::int64_t caller, const Claim* claim);
Verdict confirm_verdict(const Order& order, std::int64_t caller, const Claim* claim);

// "online", "busy", "away" or "offline": the user's own status while holding a stream.
std::string presence_of(const std::string& manual_status, bool streaming);
// How long a claim holds before it settles as a deal, by the owner's presence when claimed.
std::int64_t claim_hold_ms(std::string_view presence);

// The status an order has after its quantities changed.
std::string status_after(std::int64_t available, std::int64_t claimed, bool confirmed_any);

// The platinum worth of one unit: the base of a mixed offer, else platinum plus the items at
// `price_of` each.
std::optional<double> plat_eq_of(const Terms& terms, const std::function<double(const std::string&)>& price_of);

// The deal a claim becomes; `at` is the confirmation or settlement time.
Deal deal_of(const Order& order, const Claim& claim, std::int64_t at,
             const std::function<double(const std::string&)>& price_of);

}  // namespace cv::service::trade
