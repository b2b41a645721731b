/*
 * Converts between market records and JSON in both directions. The writers shape orders, deals and
 * flakes for one viewer, which decides what claims, roles and names go out. The readers check
 * types and the length of the item list, stop at the first problem and return its message as the
 * error. Creating an order demands a slug and a direction, while changing one accepts any subset
 * of fields.
 */
#include "service/trade/market_json.hpp"

#include "service/core/clock.hpp"
#include "service/credit/credit_store.hpp"
#include "service/titles/title_json.hpp"

namespace cv::service::trade {
namespace {

using nlohmann::json;

// Ids travel as strings because a JavaScript number is exact only for integers up to 2^53.
std::string id_text(std::int64_t id) {
  return std::to_string(id);
}

json optional_int(const std::optional<std::int64_t>& value) {
  return value ? json(*value) : json(nullptr);
}

// Tests the JSON type, not the value, so 3 passes while 3.0 and "3" are refused.
cv::result<std::int64_t> whole_number(const json& value, const char* what) {
  if (!value.is_number_integer()) return cv::fail(std::string(what) + "须为整数");
  return value.get<std::int64_t>();
}

// Missing and null both mean no value and succeed with an empty optional; only a value of the
// wrong type is an error.
cv::result<std::optional<std::int64_t>> optional_whole(const json& body, const char* key, const char* what) {
  if (!body.contains(key) || body[key].is_null()) return std::optional<std::int64_t>{};
  auto value = whole_number(body[key], what);
  if (!value) return cv::fail(value.error());
  return std::optional<std::int64_t>{*value};
}

// Accepts integers as well as fractions: 12 and 12.5 pass, "12" does not.
cv::result<double> amount(const json& value, const char* what) {
  if (!value.is_number()) return cv::fail(std::string(what) + "须为数字");
  return value.get<double>();
}

}  // namespace

json items_json(const std::vector<TermItem>& items) {
  json out = json::array();
  for (const auto& item : items) {
    json entry = {{"slug", item.slug}, {"qty", item.qty}};
    // An item without a rank has no key at all, whereas an order's subjectRank is sent as null.
    if (item.rank) entry["rank"] = *item.rank;
    out.push_back(std::move(entry));
  }
  return out;
}

json terms_json(const Terms& terms) {
  json out = {{"plat", terms.plat}, {"items", items_json(terms.items)}};
  if (terms.base) out["base"] = *terms.base;
  return out;
}

// Fields that are missing or null keep the defaults of Terms, so an empty object is valid and
// means 0 platinum and no items.
cv::result<Terms> terms_from_json(const json& body) {
  if (!body.is_object()) return cv::fail("terms 须为对象");
  Terms terms;
  if (body.contains("plat") && !body["plat"].is_null()) {
    auto plat = amount(body["plat"], "白金");
    if (!plat) return cv::fail(plat.error());
    terms.plat = *plat;
  }
  if (body.contains("base") && !body["base"].is_null()) {
    auto base = amount(body["base"], "一口价");
    if (!base) return cv::fail(base.error());
    terms.base = *base;
  }
  if (body.contains("items") && !body["items"].is_null()) {
    // A longer list is refused as a whole, not cut to six.
    if (!body["items"].is_array() || body["items"].size() > 6) return cv::fail("物品清单最多 6 件");
    for (const auto& entry : body["items"]) {
      if (!entry.is_object() || !entry.contains("slug") || !entry["slug"].is_string()) return cv::fail("物品缺少 slug");
      TermItem item{entry["slug"].get<std::string>(), 1, std::nullopt};
      // A missing quantity stays 1, but an explicit null is refused because the key is present and
      // null is no integer. The rank below does accept null.
      if (entry.contains("qty")) {
        auto qty = whole_number(entry["qty"], "物品数量");
        if (!qty) return cv::fail(qty.error());
        item.qty = *qty;
      }
      auto rank = optional_whole(entry, "rank", "物品等级");
      if (!rank) return cv::fail(rank.error());
      item.rank = *rank;
      terms.items.push_back(std::move(item));
    }
  }
  return terms;
}

json trader_json(const Trader& trader, const PresenceOf& presence) {
  return {{"id", id_text(trader.id)},
          {"name", trader.name},
          {"title", titles::worn_json(trader.title)},
          {"presence", presence(trader)},
          {"badge", credit::badge_of(trader.credit)}};
}

// The viewer's id against the owner and each claim's taker settles what is revealed. claimedQty
// covers all claims for everyone, even where the claims themselves are withheld.
json order_json(const Order& order, const OrderView& view) {
  bool owner = view.viewer == order.owner.id;
  bool taker = false;
  json claims = json::array();
  for (const auto& claim : order.claims) {
    bool mine = claim.taker_id == view.viewer;
    taker = taker || mine;
    // The owner sees every claim, a taker only their own, others none: with claims by users 7 and
    // 9, viewer 7 gets one entry and viewer 5 an empty list.
    if (!owner && !mine) continue;
    claims.push_back({{"id", id_text(claim.id)},
                      {"takerName", claim.taker_name},
                      {"qty", claim.qty},
                      {"matchedUntil", iso_utc_millis(claim.matched_until)},
                      {"opt", claim.opt ? json(*claim.opt) : json(nullptr)}});
  }
  // A withdrawn order is reported as done, so pages never receive the withdrawn status.
  json out = {{"id", id_text(order.id)},
              {"slug", order.slug},
              {"direction", order.direction},
              {"qty", order.qty},
              {"claimedQty", order.claimed_qty()},
              {"terms", terms_json(order.terms)},
              {"platEq", order.plat_eq ? json(*order.plat_eq) : json(nullptr)},
              {"visible", order.visible},
              {"pending", order.pending(view.now)},
              {"subjectRank", optional_int(order.subject_rank)},
              {"status", order.status == "withdrawn" ? "done" : order.status},
              {"owner", trader_json(order.owner, view.presence)},
              {"claims", std::move(claims)},
              {"createdAt", iso_utc_millis(order.created_at)}};
  if (owner) {
    out["viewerRole"] = "owner";
    // Names just the taker of the first claim; the others appear only in the claims list.
    if (!order.claims.empty()) out["counterparty"] = {{"name", order.claims.front().taker_name}};
  } else if (taker) {
    out["viewerRole"] = "taker";
    out["counterparty"] = {{"name", order.owner.name}};
  }
  // Tests for presence, not content, so an empty rarity is still sent.
  if (view.rarity) out["rarity"] = *view.rarity;
  return out;
}

json deal_json(const Deal& deal, std::optional<std::int64_t> viewer) {
  json out = {{"slug", deal.slug},
              {"direction", deal.direction},
              {"qty", deal.qty},
              {"rank", optional_int(deal.rank)},
              {"unitEq", deal.unit_eq},
              {"platEq", deal.plat_eq},
              {"mixed", deal.mixed},
              {"pkgItems", items_json(deal.pkg_items)},
              {"at", iso_utc_millis(deal.at)},
              {"matchedAt", iso_utc_millis(deal.matched_at)}};
  // Only the two parties get a role and the other side's name; a guest's empty viewer or a
  // stranger's id adds nothing.
  if (viewer && (*viewer == deal.owner_id || *viewer == deal.taker_id)) {
    bool owner = *viewer == deal.owner_id;
    // The owner sold if the order was a sell, the taker if it was a buy. For a taker on a buy
    // order both sides of the comparison are false, so they are equal and the role is "sold".
    bool sold = owner == (deal.direction == "sell");
    out["role"] = sold ? "sold" : "bought";
    out["counterparty"] = owner ? deal.taker_name : deal.owner_name;
  }
  return out;
}

json flake_json(const Flake& flake) {
  return {{"id", id_text(flake.id)},
          {"orderId", id_text(flake.order_id)},
          {"slug", flake.slug},
          {"qty", flake.qty},
          {"direction", flake.direction},
          {"opt", flake.opt ? json(*flake.opt) : json(nullptr)},
          {"taker", {{"id", id_text(flake.taker_id)}, {"name", flake.taker_name}}},
          {"matchedAt", iso_utc_millis(flake.matched_at)},
          {"at", iso_utc_millis(flake.at)}};
}

cv::result<OrderInput> order_input_from_json(const json& body) {
  if (!body.is_object()) return cv::fail("请求体须为对象");
  OrderInput input;
  if (!body.contains("slug") || !body["slug"].is_string()) return cv::fail("缺少物品 slug");
  input.slug = body["slug"].get<std::string>();
  if (!body.contains("direction") || !body["direction"].is_string()) return cv::fail("缺少方向");
  input.direction = body["direction"].get<std::string>();
  if (body.contains("qty")) {
    auto qty = whole_number(body["qty"], "数量");
    if (!qty) return cv::fail(qty.error());
    input.qty = *qty;
  }
  // Without terms an empty object stands in and yields the defaults, but an explicit null is
  // passed on and refused as not being an object.
  auto terms = terms_from_json(body.value("terms", json::object()));
  if (!terms) return cv::fail(terms.error());
  input.terms = std::move(*terms);
  if (body.contains("visible")) {
    if (!body["visible"].is_boolean()) return cv::fail("visible 须为布尔值");
    input.visible = body["visible"].get<bool>();
  }
  auto rank = optional_whole(body, "subjectRank", "等级");
  if (!rank) return cv::fail(rank.error());
  input.subject_rank = *rank;
  return input;
}

// Sets only the fields whose keys are in the body, so an empty object parses to no changes.
cv::result<OrderChanges> order_changes_from_json(const json& body) {
  if (!body.is_object()) return cv::fail("请求体须为对象");
  OrderChanges changes;
  if (body.contains("qty")) {
    auto qty = whole_number(body["qty"], "数量");
    if (!qty) return cv::fail(qty.error());
    changes.qty = *qty;
  }
  if (body.contains("terms")) {
    // Terms are read as a whole, not merged: a body that sends only items carries a plat of 0, not
    // the order's current price.
    auto terms = terms_from_json(body["terms"]);
    if (!terms) return cv::fail(terms.error());
    changes.terms = std::move(*terms);
  }
  if (body.contains("visible")) {
    if (!body["visible"].is_boolean()) return cv::fail("visible 须为布尔值");
    changes.visible = body["visible"].get<bool>();
  }
  if (body.contains("subjectRank")) {
    auto rank = optional_whole(body, "subjectRank", "等级");
    if (!rank) return cv::fail(rank.error());
    // An empty rank alone can't tell "clear it" from "leave it". A null subjectRank sets this flag
    // with an empty rank; a missing key never gets here.
    changes.set_subject_rank = true;
    changes.subject_rank = *rank;
  }
  return changes;
}

}  // namespace cv::service::trade
