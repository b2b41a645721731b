/*
 * Moves a stored listing between open, matched, done and cancelled on behalf of a caller. The four
 * routes share one frame, change_listing, and each hands it a lambda that asks claim_rules for a
 * verdict, edits the loaded listing in memory, saves it and queues notices. A refusal or an error
 * inside the lambda makes the transaction fail, so the flake, deal, credit and status writes stand
 * or fall together. Notices go out after the commit, and the answer comes from a fresh read.
 */
#include "service/riven/claim_routes.hpp"

#include <functional>
#include <string>
#include <vector>

#include "service/credit/credit_store.hpp"
#include "service/moderation/restriction.hpp"
#include "service/riven/claim_rules.hpp"
#include "service/riven/errors.hpp"
#include "service/riven/listing_store.hpp"
#include "service/riven/record_store.hpp"
#include "service/riven/riven_market.hpp"
#include "service/trade/market_rules.hpp"

namespace cv::service::riven {
namespace {

using nlohmann::json;

// Serves two moments: the id names no row inside the transaction, or the row is gone when it is
// read back for the answer.
Refusal listing_not_found() {
  return {404, std::string(errors::listing_not_found), "挂单不存在或已完结"};
}

// What a change of a listing decided: nothing (done), or why not.
using Change = std::function<cv::result<Verdict>(Connection&, StoredListing&, std::vector<trade::Notice>&)>;

// Settles what is due, loads the path's listing, lets `change` decide and write inside one
// transaction, tells after the commit, and answers the listing as the caller now sees it.
cv::result<Reply> change_listing(trade::Market& market, Call& call, const Change& change) {
  // Runs before the listing is loaded, so that the change is decided after overdue claims have
  // been handled.
  if (auto settled = settle_due_rivens(market); !settled) return cv::fail(settled.error());
  std::string id = call.param(1);
  // Lives outside the lambdas because the transaction can report just a status; the refusal is
  // carried out through this variable.
  Verdict refusal;
  std::vector<trade::Notice> notices;
  auto done = market.services.db.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      auto listing = load_listing(conn, id);
      if (!listing) return cv::fail(listing.error());
      if (!*listing) {
        refusal = listing_not_found();
        // The text never reaches the caller: failing is how the transaction is told not to commit,
        // and the refusal set above becomes the reply.
        return cv::fail("refused");
      }
      // An error from `change` is a technical failure and leaves the refusal empty; a filled
      // verdict is an ordinary answer to the caller. Both end the transaction as failed, so
      // earlier writes of the same change do not stay.
      auto decided = change(conn, **listing, notices);
      if (!decided) return cv::fail(decided.error());
      refusal = *decided;
      return refusal ? cv::fail("refused") : cv::ok();
    });
  });
  // Must be tested before `done`, which has failed as well when a change is refused; the other
  // order would turn a 404 or 409 into an internal error.
  if (refusal) return Reply(*refusal);
  if (!done) return cv::fail(done.error());
  // Reached after a successful commit, so nobody is told of a change that was not kept.
  trade::tell(market, notices);
  // Read again rather than reusing the edited copy, because names come from the users join and the
  // edited listing lived inside the transaction.
  auto listing = market.services.db.with([&](Connection& conn) { return load_listing(conn, id); });
  if (!listing) return cv::fail(listing.error());
  if (!*listing) return Reply(listing_not_found());
  return Reply(json{{"status", (*listing)->status}, {"listing", listing_view(market, **listing, call.user().user_id)}});
}

// The claim is undone: a flake on the record and the credit of the one who undid it.
cv::status record_flake(Connection& conn, const StoredListing& listing, std::int64_t caller, std::int64_t now) {
  // The flake is built from the listing with its claim still on it, so callers run this before
  // clear_claim. The caller is the one charged: the claimer who releases, or the seller who
  // releases or withdraws.
  RivenFlake flake = flake_of(listing, std::string(flaked_by(listing, caller)), now);
  if (auto stored = insert_flake(conn, flake); !stored) return stored;
  // Same connection and transaction as the flake, so the record and the -5 credit are kept or
  // dropped together.
  auto scored = credit::add_change(conn, caller, flake_credit, "紫卡认领未成交：" + listing.weapon_family, now);
  return scored ? cv::ok() : cv::fail(scored.error());
}

// Changes the struct in memory and leaves the status alone; the caller sets that and then writes
// both with save_claim_state.
void clear_claim(StoredListing& listing) {
  listing.claimer_id.reset();
  listing.claimer_name.clear();
  listing.matched_at.reset();
  listing.matched_until.reset();
}

}  // namespace

// Turns an open listing into a matched one with a deadline. The listing's own rules come first,
// then the caller's trade bar, so a barred seller claiming their own listing hears about the
// ownership.
cv::result<Reply> on_claim(trade::Market& market, Call& call) {
  std::int64_t now = market.services.clock.now_ms();
  std::int64_t caller = call.user().user_id;
  return change_listing(
      market, call, [&](Connection& conn, StoredListing& listing, auto& notices) -> cv::result<Verdict> {
        if (auto refused = claim_verdict(listing, caller)) return refused;
        auto barred = moderation::check_not_barred(conn, caller, now, moderation::Activity::trade);
        // Passes on either outcome as it stands: a check that failed, or a refusal because the
        // caller is barred from trading.
        if (!barred || *barred) return barred;
        auto name = conn.value<std::string>("SELECT name FROM users WHERE id = ?", caller);
        if (!name) return cv::fail(name.error());
        listing.status = "matched";
        listing.claimer_id = caller;
        // Needed for the notice text below; save_claim_state stores the id, and later loads find
        // the name through the join.
        listing.claimer_name = name->value_or("");
        listing.matched_at = now;
        // The hold depends on how the seller is seen at this moment and is fixed from then on in
        // the row. With now at 1000000 and a hold of 600000 ms, the claim runs until 1600000.
        listing.matched_until = now + trade::claim_hold_ms(seller_presence(market, listing));
        if (auto saved = save_claim_state(conn, listing); !saved) return cv::fail(saved.error());
        notices.push_back(riven_notice(listing.seller_id, "你的紫卡被认领",
                                       listing.claimer_name + " 认领了" + card_name(listing), listing));
        return Verdict{};
      });
}

// Puts a claimed listing back to open, at the cost of a flake for whoever released it.
cv::result<Reply> on_release(trade::Market& market, Call& call) {
  std::int64_t now = market.services.clock.now_ms();
  std::int64_t caller = call.user().user_id;
  return change_listing(
      market, call, [&](Connection& conn, StoredListing& listing, auto& notices) -> cv::result<Verdict> {
        if (auto refused = release_verdict(listing, caller)) return refused;
        if (auto flaked = record_flake(conn, listing, caller, now); !flaked) return cv::fail(flaked.error());
        // Picked before clear_claim wipes the claimer. With seller 7 and claimer 9, a release by 9
        // notifies 7 and a release by 7 notifies 9; the verdict has already ruled out other
        // callers.
        std::int64_t other = caller == listing.seller_id ? listing.claimer_id.value_or(0) : listing.seller_id;
        listing.status = "open";
        clear_claim(listing);
        if (auto saved = save_claim_state(conn, listing); !saved) return cv::fail(saved.error());
        notices.push_back(riven_notice(other, "紫卡认领已解除", card_name(listing) + " 的认领已解除", listing));
        return Verdict{};
      });
}

// Writes the deal and closes the listing in one transaction, so a sold listing and its deal record
// appear together.
cv::result<Reply> on_done(trade::Market& market, Call& call) {
  std::int64_t now = market.services.clock.now_ms();
  std::int64_t caller = call.user().user_id;
  return change_listing(market, call,
                        [&](Connection& conn, StoredListing& listing, auto& notices) -> cv::result<Verdict> {
                          if (auto refused = done_verdict(listing, caller)) return refused;
                          if (auto stored = insert_deal(conn, deal_of(listing, now)); !stored)
                            return cv::fail(stored.error());
                          listing.status = "done";
                          // Just the deadline goes; claimer_id and matched_at stay, which keeps
                          // the buyer named on the finished listing.
                          listing.matched_until.reset();
                          if (auto saved = save_claim_state(conn, listing); !saved) return cv::fail(saved.error());
                          notices.push_back(riven_notice(listing.claimer_id.value_or(0), "紫卡交易已确认",
                                                         card_name(listing) + " 已确认交付", listing));
                          return Verdict{};
                        });
}

// Withdraws an open or claimed listing. An open one changes status without a flake, a credit
// change or a notice.
cv::result<Reply> on_cancel(trade::Market& market, Call& call) {
  std::int64_t now = market.services.clock.now_ms();
  std::int64_t caller = call.user().user_id;
  return change_listing(market, call,
                        [&](Connection& conn, StoredListing& listing, auto& notices) -> cv::result<Verdict> {
                          if (auto refused = cancel_verdict(listing, caller)) return refused;
                          // Has to look at the old status, before it becomes cancelled. The flake
                          // and the notice also need the claimer, so both come ahead of
                          // clear_claim.
                          if (is_claimed(listing.status)) {
                            if (auto flaked = record_flake(conn, listing, caller, now); !flaked)
                              return cv::fail(flaked.error());
                            notices.push_back(riven_notice(listing.claimer_id.value_or(0), "紫卡挂单已撤销",
                                                           card_name(listing) + " 已被卖家撤下", listing));
                          }
                          listing.status = "cancelled";
                          clear_claim(listing);
                          if (auto saved = save_claim_state(conn, listing); !saved) return cv::fail(saved.error());
                          return Verdict{};
                        });
}

}  // namespace cv::service::riven
