/*
 * Decides whether an order may be created, changed, withdrawn, claimed, released or confirmed, and
 * works out the status, worth and deal record that follow. A verdict function runs its tests in a
 * fixed order and returns the first refusal, or nullopt when the step is allowed, so the order of
 * tests decides which error a caller sees. Catalogue facts, prices and the current time are passed
 * in, and no argument is written to. The pointer found by claim_named goes to release_verdict or
 * confirm_verdict, which turn null into a refusal, and deal_of expects a claim that has passed.
 */
#include "service/trade/market_rules.hpp"

#include <cmath>

#include "service/trade/errors.hpp"

namespace cv::service::trade {
namespace {

Refusal refused(int status, std::string_view code, std::string text) {
  return {status, std::string(code), std::move(text)};
}

bool valid_qty(std::int64_t qty) {
  return qty >= min_qty && qty <= max_qty;
}

Verdict qty_verdict(std::int64_t qty) {
  if (!valid_qty(qty)) return refused(400, errors::bad_qty, "数量须在 1 到 99 之间");
  return std::nullopt;
}

bool half_steps(double value) {
  return std::isfinite(value) && value >= 0 && value <= 1e6 && std::floor(value * 2) == value * 2;
}

// A missing rank passes even for an item that has ranks. A given rank needs a known maximum and
// must lie from 0 to that maximum inclusive, so any rank on an item without ranks is refused.
Verdict rank_verdict(const std::optional<std::int64_t>& rank, const SlugFacts& facts) {
  if (!rank) return std::nullopt;
  if (!facts.max_rank || *rank < 0 || *rank > *facts.max_rank) return refused(400, errors::bad_rank, "等级超出范围");
  return std::nullopt;
}

Verdict terms_verdict(const std::string& direction, const Terms& terms, const SlugLookup& lookup) {
  auto bad = [](std::string text) { return refused(400, errors::bad_terms, std::move(text)); };
  if (!half_steps(terms.plat)) return bad("白金须为 0.5 的整数倍");
  // The buy branch returns on its own, so the item and base checks below apply to sales. Any
  // direction other than "buy" is handled as a sale, which is why order_input_verdict checks the
  // direction first.
  if (direction == "buy") {
    if (terms.plat <= 0) return bad("买单要填白金出价");
    if (!terms.items.empty() || terms.base) return bad("买单只支持白金出价");
    return std::nullopt;
  }
  if (terms.plat <= 0 && terms.items.empty()) return bad("要价至少要有白金或物品");
  // Platinum takes one of the six trade slots. An ask of 20 platinum leaves room for five items,
  // while an ask with no platinum may list six.
  std::size_t most = terms.plat > 0 ? 5 : 6;
  if (terms.items.size() > most) {
    return bad("交易格子最多 6 格：白金占 1 格，物品最多 " + std::to_string(most) + " 件");
  }
  for (const auto& item : terms.items) {
    SlugFacts facts = lookup(item.slug);
    if (!facts.known) return refused(400, errors::unknown_slug, "未找到物品「" + item.slug + "」");
    if (auto qty = qty_verdict(item.qty)) return qty;
    if (auto rank = rank_verdict(item.rank, facts)) return rank;
  }
  if (terms.base) {
    // A base price is the alternative to paying the mix, so it needs both platinum and items
    // beside it. It must also be strictly higher: with 30 platinum in the mix, a base of 30 is
    // refused and 30.5 passes.
    if (!half_steps(*terms.base) || terms.items.empty() || terms.plat <= 0) return bad("一口价只用于混合抵价");
    if (*terms.base <= terms.plat) return bad("混合价须低于纯白金一口价——不然买家没理由给物品");
  }
  return std::nullopt;
}

}  // namespace

Verdict order_input_verdict(const OrderInput& input, const SlugLookup& lookup) {
  if (input.direction != "sell" && input.direction != "buy") {
    return refused(400, errors::bad_direction, "方向须为 sell 或 buy");
  }
  SlugFacts facts = lookup(input.slug);
  if (!facts.known) return refused(400, errors::unknown_slug, "未找到物品「" + input.slug + "」");
  if (auto qty = qty_verdict(input.qty)) return qty;
  if (auto rank = rank_verdict(input.subject_rank, facts)) return rank;
  return terms_verdict(input.direction, input.terms, lookup);
}

Verdict change_verdict(const Order& order, std::int64_t caller, const OrderChanges& changes, const SlugLookup& lookup) {
  if (order.owner.id != caller) return refused(403, errors::not_owner, "只有挂单者可以修改");
  if (order.status == "done" || order.status == "withdrawn") return refused(409, errors::order_closed, "挂单已结束");
  if (changes.qty) {
    if (auto qty = qty_verdict(*changes.qty)) return qty;
  }
  // Claims do not copy the terms, and deal_of reads them from the order when the deal is made.
  // Changing terms or rank under a claim would alter what the taker agreed to; quantity and
  // visibility stay open to change.
  if ((changes.terms || changes.set_subject_rank) && !order.claims.empty()) {
    return refused(409, errors::terms_locked, "已有认领进行中——价格 / 物品 / 等级已锁定");
  }
  if (changes.terms) {
    if (auto terms = terms_verdict(order.direction, *changes.terms, lookup)) return terms;
  }
  // A set flag with no rank clears the rank and passes. The order's own slug is used because
  // OrderChanges cannot change it.
  if (changes.set_subject_rank) return rank_verdict(changes.subject_rank, lookup(order.slug));
  return std::nullopt;
}

Verdict withdraw_verdict(const Order& order, std::int64_t caller) {
  if (order.owner.id != caller) return refused(403, errors::not_owner, "只有挂单者可以撤单");
  if (order.status == "done" || order.status == "withdrawn") return refused(409, errors::order_closed, "挂单已结束");
  if (!order.claims.empty()) return refused(409, errors::order_claimed, "已有认领进行中——请先解除或确认认领");
  return std::nullopt;
}

Verdict claim_verdict(const Order& order, std::int64_t caller, std::int64_t qty, const std::optional<std::string>& opt,
                      std::int64_t now) {
  if (order.owner.id == caller) return refused(409, errors::own_order, "不能认领自己的挂单");
  if (order.status == "done" || order.status == "withdrawn") return refused(409, errors::order_closed, "挂单已结束");
  if (!order.visible || order.pending(now)) return refused(409, errors::not_public, "挂单尚未公开");
  if (auto bad = qty_verdict(qty)) return bad;
  // order.qty holds the units still free, not the original amount. An order of 10 with 3 claimed
  // stores 7, so a claim for 8 is refused.
  if (qty > order.qty) {
    return refused(409, errors::qty_exceeds, "认领数量需在 1 ~ " + std::to_string(order.qty) + " 之间");
  }
  if (opt && *opt != "base" && *opt != "mixed") return refused(400, errors::bad_option, "付款方案须为 base 或 mixed");
  return std::nullopt;
}

// With an id, the match ignores who is calling, so the verdict functions must still check the
// party. The result points into order.claims and is valid only while that vector is left alone.
const Claim* claim_named(const Order& order, std::int64_t caller, std::optional<std::int64_t> claim_id) {
  for (const auto& claim : order.claims) {
    if (claim_id ? claim.id == *claim_id : claim.taker_id == caller) return &claim;
  }
  // This fallback needs a missing id: an id that matches nothing gives null, never some other
  // claim.
  if (!claim_id && order.owner.id == caller && !order.claims.empty()) return &order.claims.front();
  return nullptr;
}

Verdict release_verdict(const Order& order, std::int64_t caller, const Claim* claim) {
  // The null test comes first because the next check reads the claim's taker. confirm_verdict
  // needs only the owner, so there a stranger gets 403 even when no claim exists.
  if (!claim) return refused(404, errors::claim_not_found, "认领不存在");
  if (order.owner.id != caller && claim->taker_id != caller) {
    return refused(403, errors::not_party, "只有挂单者或该认领者可以解除");
  }
  return std::nullopt;
}

Verdict confirm_verdict(const Order& order, std::int64_t caller, const Claim* claim) {
  if (order.owner.id != caller) return refused(403, errors::not_owner, "只有挂单者可以确认成交");
  if (!claim) return refused(404, errors::claim_not_found, "认领不存在");
  return std::nullopt;
}

std::string presence_of(const std::string& manual_status, bool streaming) {
  if (!streaming) return "offline";
  if (manual_status == "busy" || manual_status == "away") return manual_status;
  return "online";
}

std::int64_t claim_hold_ms(std::string_view presence) {
  if (presence == "busy") return 6 * hour_ms;
  if (presence == "away") return 12 * hour_ms;
  return 2 * hour_ms;
}

// Free units outrank claimed ones. With 0 free and 2 claimed the order is "matched"; once that
// last claim is confirmed, 0 and 0 with confirmed_any give "done".
std::string status_after(std::int64_t available, std::int64_t claimed, bool confirmed_any) {
  if (available > 0) return "open";
  if (claimed > 0) return "matched";
  return confirmed_any ? "done" : "open";
}

std::optional<double> plat_eq_of(const Terms& terms, const std::function<double(const std::string&)>& price_of) {
  // A positive base wins outright and the items are not priced. Otherwise 10 platinum plus 2 items
  // at 7.25 gives 24.5, and a sum of zero or less counts as no known worth.
  if (terms.base && *terms.base > 0) return *terms.base;
  double sum = terms.plat;
  for (const auto& item : terms.items) sum += price_of(item.slug) * static_cast<double>(item.qty);
  if (sum <= 0) return std::nullopt;
  return std::round(sum * 100) / 100;
}

Deal deal_of(const Order& order, const Claim& claim, std::int64_t at,
             const std::function<double(const std::string&)>& price_of) {
  Deal deal;
  deal.slug = order.slug;
  deal.direction = order.direction;
  deal.qty = claim.qty;
  deal.rank = order.subject_rank;
  // The base is dereferenced below on the strength of mixed_with_base(), so that test must keep
  // implying that a base is set.
  bool pure_base = claim.opt == "base" && order.mixed_with_base();
  Terms paid = order.terms;
  if (pure_base) {
    paid = Terms{*order.terms.base, {}, std::nullopt};
  } else {
    // Without this reset plat_eq_of would return the base for a mixed payment. With base 50, 30
    // platinum and one item priced 15, a "base" claim is worth 50 per unit and a "mixed" one 45.
    paid.base.reset();
  }
  // A payment with no known worth is recorded as 0, and the total below is then 0 too.
  deal.unit_eq = plat_eq_of(paid, price_of).value_or(0);
  deal.plat_eq = std::round(deal.unit_eq * static_cast<double>(claim.qty) * 100) / 100;
  deal.mixed = !paid.items.empty();
  deal.pkg_items = paid.items;
  deal.owner_id = order.owner.id;
  deal.owner_name = order.owner.name;
  deal.taker_id = claim.taker_id;
  deal.taker_name = claim.taker_name;
  deal.matched_at = claim.matched_at;
  deal.at = at;
  return deal;
}

}  // namespace cv::service::trade
