/*
 * Handles the requests that create, update, cancel, claim, release and confirm market orders.
 * on_create runs its own transaction; the other handlers pass a lambda to change_order, which
 * loads the order, runs the lambda in a transaction, sends the notices and reads the order again
 * for the reply. Inside the lambda the rules give a verdict first, and the store is written only
 * if there is no refusal. A refusal is answered as an ordinary reply, while database and other
 * faults are returned as failures.
 */
#include "service/trade/order_routes.hpp"

#include <charconv>

#include "service/core/request.hpp"
#include "service/credit/credit_store.hpp"
#include "service/moderation/restriction.hpp"
#include "service/trade/errors.hpp"
#include "service/trade/market_store.hpp"

namespace cv::service::trade {
namespace {

using nlohmann::json;

Refusal order_not_found() {
  return {404, std::string(errors::order_not_found), "挂单不存在或已撤销"};
}

// The whole text must be a positive number: "12a", "0" and "-3" all give nullopt. The limit of 18
// characters keeps the value well inside 64 bits.
std::optional<std::int64_t> id_of(std::string_view text) {
  std::int64_t id = 0;
  auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (text.empty() || text.size() > 18 || fault != std::errc{} || end != text.data() + text.size() || id <= 0) {
    return std::nullopt;
  }
  return id;
}

SlugLookup lookup_on(Connection& conn) {
  // The lambda holds the connection by reference, so it must not outlive the call that made it.
  // Using the same connection keeps the lookups inside the transaction that decides.
  return [&conn](const std::string& slug) {
    auto facts = slug_facts(conn, slug);
    return facts ? *facts : SlugFacts{};
  };
}

auto price_on(Market& market, Connection& conn) {
  return [&market, &conn](const std::string& slug) { return market.price_of(conn, slug); };
}

// What a change of an order decided: nothing (done), or why not.
using Change = std::function<cv::result<Verdict>(Connection&, Order&, std::vector<Notice>&)>;

// Loads the path's order, lets `change` decide and write inside one transaction, tells after
// the commit, and answers the order as the caller now sees it.
cv::result<Reply> change_order(Market& market, Call& call, const Change& change) {
  // Runs before the order is loaded, so whatever it settles is already part of the state that
  // `change` judges.
  if (auto settled = settle_due(market); !settled) return cv::fail(settled.error());
  auto id = id_of(call.param(1));
  if (!id) return Reply(order_not_found());
  // The transaction lambda can return only a status, so the verdict leaves through this variable.
  // The text "refused" merely marks the failure and never reaches the client.
  Verdict refusal;
  std::vector<Notice> notices;
  auto done = market.services.db.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      auto order = load_order(conn, *id);
      if (!order) return cv::fail(order.error());
      // A withdrawn order keeps its row but is answered as not found, so cancelling twice gives
      // 404 the second time. A "done" order still goes on to the change's own checks.
      if (!*order || (*order)->status == "withdrawn") {
        refusal = order_not_found();
        return cv::fail("refused");
      }
      auto decided = change(conn, **order, notices);
      if (!decided) return cv::fail(decided.error());
      refusal = *decided;
      return refusal ? cv::fail("refused") : cv::ok();
    });
  });
  // Must be tested before `done`: a refusal makes the transaction fail too, and would otherwise be
  // reported as an internal fault.
  if (refusal) return Reply(*refusal);
  if (!done) return cv::fail(done.error());
  // Refusals and failures have returned by now, so nobody is told of a change that was not stored.
  tell(market, notices);
  // Read afresh because the lambda's copy is out of date: its claims list does not follow claims
  // inserted or deleted in the database. A cancelled order is still found here and is shown as
  // withdrawn.
  auto order = market.services.db.with([&](Connection& conn) { return load_order(conn, *id); });
  if (!order) return cv::fail(order.error());
  if (!*order) return Reply({{"ok", true}});
  return Reply(order_json(**order, market.view_for(call.user().user_id)));
}

// The id is expected as a JSON string. A number, a malformed id or a body that is not an object
// counts as no id, and claim_named then looks for the caller's own claim.
std::optional<std::int64_t> claim_id_in(const json& body) {
  if (!body.contains("claimId") || !body["claimId"].is_string()) return std::nullopt;
  return id_of(body["claimId"].get<std::string>());
}

// Takes the quantity separately because order.qty is what remains free, not what was claimed.
std::string units(const Order& order, std::int64_t qty) {
  return "「" + order.slug + "」×" + std::to_string(qty);
}

}  // namespace

cv::result<Reply> on_create(Market& market, Call& call) {
  if (auto settled = settle_due(market); !settled) return cv::fail(settled.error());
  auto input = read_body(call, order_input_from_json);
  if (!input) return Reply(bad_input(input.error()));
  std::int64_t now = market.services.clock.now_ms();
  Verdict refusal;
  std::int64_t id = 0;
  auto done = market.services.db.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      auto barred = moderation::check_not_barred(conn, call.user().user_id, now, moderation::Activity::trade);
      if (!barred) return cv::fail(barred.error());
      // A bar takes precedence, and the order itself is then not checked at all. The bar, the
      // rules and the insert share one transaction, so they see the same data.
      refusal = *barred ? *barred : order_input_verdict(*input, lookup_on(conn));
      if (refusal) return cv::fail("refused");
      // The worth is fixed at the prices of this moment. Later price changes do not touch it;
      // on_update works it out again when the terms change.
      auto created =
          insert_order(conn, call.user().user_id, *input, plat_eq_of(input->terms, price_on(market, conn)), now);
      if (!created) return cv::fail(created.error());
      id = *created;
      return cv::ok();
    });
  });
  if (refusal) return Reply(*refusal);
  if (!done) return cv::fail(done.error());
  auto order = market.services.db.with([&](Connection& conn) { return load_order(conn, id); });
  if (!order) return cv::fail(order.error());
  // The insert has just been committed, so an empty result is an internal failure here and not a
  // 404.
  if (!*order) return cv::fail("the new order could not be read back");
  return Reply(order_json(**order, market.view_for(call.user().user_id)));
}

cv::result<Reply> on_update(Market& market, Call& call) {
  auto changes = read_body(call, order_changes_from_json);
  if (!changes) return Reply(bad_input(changes.error()));
  std::int64_t now = market.services.clock.now_ms();
  return change_order(market, call, [&](Connection& conn, Order& order, std::vector<Notice>&) -> cv::result<Verdict> {
    // Returns before any field is touched. The assignments below may then rely on an order that is
    // not closed and, where terms or rank change, has no claims.
    if (auto refused = change_verdict(order, call.user().user_id, *changes, lookup_on(conn))) return refused;
    if (changes->qty) order.qty = *changes->qty;
    if (changes->terms) {
      order.terms = *changes->terms;
      order.plat_eq = plat_eq_of(order.terms, price_on(market, conn));
    }
    // The flag separates clearing the rank from leaving it alone, since an empty subject_rank
    // could mean either.
    if (changes->set_subject_rank) order.subject_rank = changes->subject_rank;
    // Shown again, an order queues for its public minute as a new one does.
    if (changes->visible && *changes->visible && !order.visible) order.public_at = now + pending_ms;
    if (changes->visible) order.visible = *changes->visible;
    // A new quantity can reopen an order: with 0 free and 2 claimed it is "matched", and setting
    // the quantity to 4 makes it "open".
    order.status = status_after(order.qty, order.claimed_qty(), order.status == "done");
    if (auto saved = save_order(conn, order); !saved) return cv::fail(saved.error());
    return Verdict{};
  });
}

cv::result<Reply> on_cancel(Market& market, Call& call) {
  return change_order(market, call, [&](Connection& conn, Order& order, std::vector<Notice>&) -> cv::result<Verdict> {
    if (auto refused = withdraw_verdict(order, call.user().user_id)) return refused;
    // The row stays, with its status changed. withdraw_verdict has already made sure that no claim
    // is left on it.
    order.status = "withdrawn";
    if (auto saved = save_order(conn, order); !saved) return cv::fail(saved.error());
    return Verdict{};
  });
}

cv::result<Reply> on_claim(Market& market, Call& call) {
  auto body = read_json_body(call);
  if (!body || !body->is_object()) return Reply(bad_input(body ? "请求体须为对象" : body.error()));
  std::int64_t qty = 1;
  // A missing qty means one unit, but an explicit null is refused as not an integer. For opt, null
  // counts the same as leaving it out.
  if (body->contains("qty")) {
    if (!(*body)["qty"].is_number_integer()) return Reply(bad_input("数量须为整数"));
    qty = (*body)["qty"].get<std::int64_t>();
  }
  std::optional<std::string> opt;
  if (body->contains("opt") && !(*body)["opt"].is_null()) {
    if (!(*body)["opt"].is_string()) return Reply(bad_input("opt 须为文本"));
    opt = (*body)["opt"].get<std::string>();
  }
  std::int64_t now = market.services.clock.now_ms();
  const Caller& caller = call.user();
  // Checked before the order is loaded, so a barred caller gets this refusal whatever state the
  // order is in.
  auto barred = moderation::check_not_barred(market.services.db, caller.user_id, now, moderation::Activity::trade);
  if (!barred) return cv::fail(barred.error());
  if (*barred) return Reply(**barred);
  return change_order(market, call,
                      [&](Connection& conn, Order& order, std::vector<Notice>& notices) -> cv::result<Verdict> {
                        if (auto refused = claim_verdict(order, caller.user_id, qty, opt, now)) return refused;
                        auto taker = trader_by_id(conn, caller.user_id);
                        if (!taker) return cv::fail(taker.error());
                        if (!*taker) return cv::fail("the caller has no user row");
                        // The id 0 is a filler, as the database assigns the real one. An option is
                        // kept only where the order offers a choice; otherwise it is dropped. The
                        // hold depends on the owner's presence at this moment: two hours if
                        // online, six if busy.
                        Claim claim{0,
                                    order.id,
                                    caller.user_id,
                                    (*taker)->name,
                                    qty,
                                    order.mixed_with_base() ? opt : std::nullopt,
                                    now,
                                    now + claim_hold_ms(market.presence_of(order.owner))};
                        auto stored = insert_claim(conn, claim);
                        if (!stored) return cv::fail(stored.error());
                        order.qty -= qty;
                        // order.claims does not contain the claim just stored, so its units are
                        // added by hand. Taking 5 of 5 leaves 0 free and 5 claimed, which is
                        // "matched"; without the addition it would come out as "open".
                        order.status = status_after(order.qty, order.claimed_qty() + qty, false);
                        if (auto saved = save_order(conn, order); !saved) return cv::fail(saved.error());
                        notices.push_back(trade_notice(order.owner.id, "你的挂单被认领",
                                                       claim.taker_name + " 认领了" + units(order, qty), order.slug));
                        return Verdict{};
                      });
}

cv::result<Reply> on_release(Market& market, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  std::int64_t now = market.services.clock.now_ms();
  std::int64_t caller = call.user().user_id;
  return change_order(
      market, call, [&](Connection& conn, Order& order, std::vector<Notice>& notices) -> cv::result<Verdict> {
        // Points into order.claims. Deleting the row later leaves that vector untouched, so the
        // claim can still be read for the quantities and the notice.
        const Claim* claim = claim_named(order, caller, claim_id_in(*body));
        if (auto refused = release_verdict(order, caller, claim)) return refused;
        if (auto flaked = insert_flake(conn, order, *claim, now); !flaked) return cv::fail(flaked.error());
        // The taker is charged whichever side releases. The charge, the flake and the deletion
        // share the transaction, so they take effect together.
        auto scored = credit::add_change(conn, claim->taker_id, flake_credit, "认领未成交：" + order.slug, now);
        if (!scored) return cv::fail(scored.error());
        if (auto removed = delete_claim(conn, claim->id); !removed) return cv::fail(removed.error());
        // The claimed units become free again, and the claim is subtracted from the claimed total
        // because it is still in the loaded list. With 0 free, releasing a claim of 3 gives 3 free
        // and "open".
        order.qty += claim->qty;
        order.status = status_after(order.qty, order.claimed_qty() - claim->qty, false);
        if (auto saved = save_order(conn, order); !saved) return cv::fail(saved.error());
        // The notice goes to the party who did not act, so an owner's release informs the taker
        // and the other way round.
        std::int64_t other = caller == order.owner.id ? claim->taker_id : order.owner.id;
        notices.push_back(trade_notice(other, "认领已解除", units(order, claim->qty) + " 的认领已解除", order.slug));
        return Verdict{};
      });
}

cv::result<Reply> on_done(Market& market, Call& call) {
  auto body = read_json_body(call);
  if (!body) return Reply(bad_input(body.error()));
  std::int64_t now = market.services.clock.now_ms();
  std::int64_t caller = call.user().user_id;
  return change_order(
      market, call, [&](Connection& conn, Order& order, std::vector<Notice>& notices) -> cv::result<Verdict> {
        const Claim* claim = claim_named(order, caller, claim_id_in(*body));
        if (auto refused = confirm_verdict(order, caller, claim)) return refused;
        // The items in the payment are priced now, at confirmation, not at the time of the claim.
        Deal deal = deal_of(order, *claim, now, price_on(market, conn));
        if (auto stored = insert_deal(conn, order.id, deal); !stored) return cv::fail(stored.error());
        if (auto removed = delete_claim(conn, claim->id); !removed) return cv::fail(removed.error());
        // The units are sold, so order.qty does not grow back. With true as the last argument, 0
        // free and no other claim gives "done"; another open claim keeps the order "matched", and
        // free units keep it "open".
        order.status = status_after(order.qty, order.claimed_qty() - claim->qty, true);
        if (auto saved = save_order(conn, order); !saved) return cv::fail(saved.error());
        notices.push_back(
            trade_notice(claim->taker_id, "交易已确认成交", units(order, claim->qty) + " 已确认成交", order.slug));
        return Verdict{};
      });
}

}  // namespace cv::service::trade
