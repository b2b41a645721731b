/*
 * Loads and stores orders, claims, deals, flakes and traders on a connection the caller supplies.
 * A failed query comes back as a failure, while a missing row is an empty optional or an empty
 * value, and callers must tell the two apart. Orders are put together from their own row, the
 * owner's user row and the claims, with terms kept as JSON text. Nothing here opens a transaction,
 * so steps that belong together, such as storing a claim and saving its order, must run inside one
 * held by the caller.
 */
#include "service/trade/market_store.hpp"

#include <nlohmann/json.hpp>
#include <tuple>

#include "service/credit/credit_store.hpp"
#include "service/trade/market_json.hpp"

namespace cv::service::trade {
namespace {

using nlohmann::json;

// The condition is pasted into the SQL, so it must be fixed text with one placeholder, to which
// the value is bound. If several rows match, the first is used.
cv::result<std::optional<Trader>> trader_where(Connection& conn, std::string_view where, const auto& value) {
  auto found = conn.mapped(
      "SELECT u.id, u.username, u.name, u.manual_status, " + std::string(titles::worn_title_columns) + ", " +
          CV_CREDIT_SCORE_OF("u.id") " FROM users u WHERE " + std::string(where),
      [](const Statement& row) {
        // The title is read from column 4 and the credit score from column 6, so
        // worn_title_columns must expand to exactly two columns. Adding one there shifts the
        // score.
        return Trader{row.column<std::int64_t>(0), row.text(1), row.text(2), row.text(3), titles::worn_title_at(row, 4),
                      row.column<std::int64_t>(6)};
      },
      value);
  if (!found) return cv::fail(found.error());
  if (found->empty()) return std::optional<Trader>{};
  return std::optional<Trader>{std::move(found->front())};
}

// Wraps the bare list in an object so that the terms parser can check it. Text the parser rejects
// gives an empty list rather than an error, so one bad row does not stop a list of deals from
// loading.
std::vector<TermItem> items_of(const std::string& text) {
  auto terms = terms_from_json(json{{"items", json::parse(text, nullptr, false)}});
  return terms ? terms->items : std::vector<TermItem>{};
}

// A relic reward's rarity word as the catalogue's key.
cv::result<std::string> reward_rarity(Connection& conn, const std::string& slug) {
  auto word = conn.value<std::string>("SELECT rarity FROM relic_rewards WHERE market_slug = ? LIMIT 1", slug);
  if (!word) return cv::fail(word.error());
  // When the slug has no reward row the optional is empty, equals none of these words and ends as
  // the empty string, just as an unlisted word does.
  if (*word == "稀有") return std::string("rare");
  if (*word == "罕见") return std::string("uncommon");
  if (*word == "普通") return std::string("common");
  return std::string();
}

}  // namespace

cv::result<SlugFacts> slug_facts(Connection& conn, const std::string& slug) {
  auto body = conn.value<std::string>("SELECT body FROM market_items WHERE slug = ?", slug);
  if (!body) return cv::fail(body.error());
  if (*body) {
    // The false argument turns parse exceptions off: broken JSON yields a discarded value that is
    // not an object. The slug then still counts as known, but with no maximum rank.
    json item = json::parse(**body, nullptr, false);
    SlugFacts facts{true, std::nullopt};
    if (item.is_object() && item.contains("maxRank") && item["maxRank"].is_number_integer()) {
      facts.max_rank = item["maxRank"].get<std::int64_t>();
    }
    return facts;
  }
  // Reached only when market_items lacks the slug. A relic reward is known but has no ranks, so
  // rank_verdict refuses any rank given for it.
  auto reward = conn.value<std::int64_t>("SELECT 1 FROM relic_rewards WHERE market_slug = ? LIMIT 1", slug);
  if (!reward) return cv::fail(reward.error());
  return SlugFacts{reward->has_value(), std::nullopt};
}

cv::result<std::string> rarity_of(Connection& conn, const std::string& slug) {
  auto body = conn.value<std::string>("SELECT body FROM market_items WHERE slug = ?", slug);
  if (!body) return cv::fail(body.error());
  if (!*body) return reward_rarity(conn, slug);
  json item = json::parse(**body, nullptr, false);
  if (!item.is_object() || !item.contains("rarity") || !item["rarity"].is_string()) return std::string();
  std::string rarity = item["rarity"].get<std::string>();
  // tolower needs a value in the range of unsigned char; a negative char passed straight in would
  // be undefined behaviour.
  for (auto& c : rarity) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return rarity;
}

// Empty means that the order or its owner's user row is missing. Stored terms that do not parse
// are a failure instead, with the order id in the message.
cv::result<std::optional<Order>> load_order(Connection& conn, std::int64_t id) {
  using Row =
      std::tuple<std::int64_t, std::int64_t, std::string, std::string, std::int64_t, std::string, std::optional<double>,
                 bool, std::int64_t, std::optional<std::int64_t>, std::string, std::int64_t>;
  auto row = conn.row<Row>(
      "SELECT id, owner_id, slug, direction, qty, terms, plat_eq, visible, public_at, subject_rank, status, created_at"
      " FROM trade_orders WHERE id = ?",
      id);
  if (!row) return cv::fail(row.error());
  if (!*row) return std::optional<Order>{};
  Order order;
  std::string terms;
  std::int64_t owner = 0;
  // The tie must follow the SELECT list and the Row tuple position by position. The owner id and
  // terms text land in locals because they need a further query and a parse.
  std::tie(order.id, owner, order.slug, order.direction, order.qty, terms, order.plat_eq, order.visible,
           order.public_at, order.subject_rank, order.status, order.created_at) = std::move(**row);
  auto parsed = terms_from_json(json::parse(terms, nullptr, false));
  if (!parsed) return cv::fail("order " + std::to_string(id) + " holds bad terms: " + parsed.error());
  order.terms = std::move(*parsed);
  auto trader = trader_where(conn, "u.id = ?", owner);
  if (!trader) return cv::fail(trader.error());
  if (!*trader) return std::optional<Order>{};
  order.owner = std::move(**trader);
  // The join leaves out claims whose taker has no user row. Sorting by id fixes which claim is at
  // the front, and claim_named relies on that when an owner names none.
  auto claims = conn.mapped(
      "SELECT c.id, c.order_id, c.taker_id, u.name, c.qty, c.opt, c.matched_at, c.matched_until"
      " FROM trade_claims c JOIN users u ON u.id = c.taker_id WHERE c.order_id = ? ORDER BY c.id",
      [](const Statement& s) {
        return Claim{s.column<std::int64_t>(0), s.column<std::int64_t>(1), s.column<std::int64_t>(2),
                     s.column<std::string>(3),  s.column<std::int64_t>(4), s.column<std::optional<std::string>>(5),
                     s.column<std::int64_t>(6), s.column<std::int64_t>(7)};
      },
      id);
  if (!claims) return cv::fail(claims.error());
  order.claims = std::move(*claims);
  return std::optional<Order>{std::move(order)};
}

cv::result<std::int64_t> insert_order(Connection& conn, std::int64_t owner, const OrderInput& input,
                                      std::optional<double> plat_eq, std::int64_t now) {
  // A new order is "open" but becomes public one pending_ms later: created at 1000000, it has
  // public_at 1060000. claim_verdict refuses claims on an order that is still pending.
  auto done = conn.exec(
      "INSERT INTO trade_orders (owner_id, slug, direction, qty, terms, plat_eq, visible, public_at, subject_rank,"
      " status, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'open', ?)",
      owner, input.slug, input.direction, input.qty, terms_json(input.terms).dump(), plat_eq, input.visible,
      now + pending_ms, input.subject_rank, now);
  if (!done) return cv::fail(done.error());
  // The id belongs to the latest insert on this connection, so no other insert may come between
  // the two calls.
  return conn.last_insert_id();
}

// Overwrites every listed column, changed or not, so pass an order loaded in the same transaction;
// a stale copy would undo another caller's write. Claims held in the order are not saved here.
cv::status save_order(Connection& conn, const Order& order) {
  return conn.exec(
      "UPDATE trade_orders SET qty = ?, terms = ?, plat_eq = ?, visible = ?, public_at = ?, subject_rank = ?,"
      " status = ? WHERE id = ?",
      order.qty, terms_json(order.terms).dump(), order.plat_eq, order.visible, order.public_at, order.subject_rank,
      order.status, order.id);
}

// The claim's own id and taker_name are not written. The database gives the id, and load_order
// takes the name from the users table.
cv::result<std::int64_t> insert_claim(Connection& conn, const Claim& claim) {
  auto done = conn.exec(
      "INSERT INTO trade_claims (order_id, taker_id, qty, opt, matched_at, matched_until) VALUES (?, ?, ?, ?, ?, ?)",
      claim.order_id, claim.taker_id, claim.qty, claim.opt, claim.matched_at, claim.matched_until);
  if (!done) return cv::fail(done.error());
  return conn.last_insert_id();
}

// Removes the row and nothing more. Giving the units back and working out the new status are left
// to the caller, through save_order.
cv::status delete_claim(Connection& conn, std::int64_t claim_id) {
  return conn.exec("DELETE FROM trade_claims WHERE id = ?", claim_id);
}

cv::status insert_deal(Connection& conn, std::int64_t order_id, const Deal& deal) {
  // The traders' names in the deal are not stored; deal_columns joins them in again on reading, so
  // a list shows the current names.
  return conn.exec(
      "INSERT INTO trade_deals (order_id, slug, direction, qty, rank, unit_eq, plat_eq, mixed, pkg_items, owner_id,"
      " taker_id, matched_at, at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      order_id, deal.slug, deal.direction, deal.qty, deal.rank, deal.unit_eq, deal.plat_eq, deal.mixed,
      items_json(deal.pkg_items).dump(), deal.owner_id, deal.taker_id, deal.matched_at, deal.at);
}

cv::status insert_flake(Connection& conn, const Order& order, const Claim& claim, std::int64_t at) {
  // The quantity and payment option come from the claim, while slug, direction and owner come from
  // the order. Call it while the claim is still at hand, since the flake is the lasting record
  // once the claim row is deleted.
  return conn.exec(
      "INSERT INTO trade_flakes (order_id, slug, direction, qty, opt, owner_id, taker_id, matched_at, at)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      order.id, order.slug, order.direction, claim.qty, claim.opt, order.owner.id, claim.taker_id, claim.matched_at,
      at);
}

cv::result<std::vector<std::pair<std::int64_t, std::int64_t>>> due_claims(Connection& conn, std::int64_t now) {
  // A claim is due at the very millisecond of its deadline, not one later. The id settles the
  // order between claims with equal deadlines.
  auto rows = conn.rows<std::tuple<std::int64_t, std::int64_t>>(
      "SELECT order_id, id FROM trade_claims WHERE matched_until <= ? ORDER BY matched_until, id", now);
  if (!rows) return cv::fail(rows.error());
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  for (const auto& [order, claim] : *rows) out.emplace_back(order, claim);
  return out;
}

// Loading and marking are separate statements, so they need one transaction: otherwise two callers
// could take the same orders, or a failure halfway could leave some marked but never returned.
cv::result<std::vector<Order>> take_unannounced(Connection& conn, std::int64_t now) {
  auto orders = load_orders(
      conn, "SELECT id FROM trade_orders WHERE announced = 0 AND visible = 1 AND public_at <= ? AND status = 'open'",
      now);
  if (!orders) return cv::fail(orders.error());
  for (const auto& order : *orders) {
    if (auto marked = conn.exec("UPDATE trade_orders SET announced = 1 WHERE id = ?", order.id); !marked) {
      return cv::fail(marked.error());
    }
  }
  return orders;
}

namespace {

// deal_row reads these columns by position, so both must change together. The trailing space lets
// callers append their WHERE clause, and the two joins drop a deal if either trader's user row is
// gone.
constexpr std::string_view deal_columns =
    "SELECT d.id, d.slug, d.direction, d.qty, d.rank, d.unit_eq, d.plat_eq, d.mixed, d.pkg_items, d.owner_id,"
    " o.name, d.taker_id, t.name, d.matched_at, d.at FROM trade_deals d JOIN users o ON o.id = d.owner_id"
    " JOIN users t ON t.id = d.taker_id ";

Deal deal_row(const Statement& s) {
  Deal deal;
  deal.id = s.column<std::int64_t>(0);
  deal.slug = s.column<std::string>(1);
  deal.direction = s.column<std::string>(2);
  deal.qty = s.column<std::int64_t>(3);
  deal.rank = s.column<std::optional<std::int64_t>>(4);
  deal.unit_eq = s.column<double>(5);
  deal.plat_eq = s.column<double>(6);
  deal.mixed = s.column<bool>(7);
  // The package is stored as JSON text, and a list that cannot be read shows as empty.
  deal.pkg_items = items_of(s.column<std::string>(8));
  deal.owner_id = s.column<std::int64_t>(9);
  deal.owner_name = s.column<std::string>(10);
  deal.taker_id = s.column<std::int64_t>(11);
  deal.taker_name = s.column<std::string>(12);
  deal.matched_at = s.column<std::int64_t>(13);
  deal.at = s.column<std::int64_t>(14);
  return deal;
}

// The condition becomes part of the SQL and must refer to the user as ?1, because ?2 is taken by
// the limit. The name returned is the taker's, even when the user asked about is the owner.
cv::result<std::vector<Flake>> flakes_where(Connection& conn, std::string_view condition, std::int64_t user,
                                            std::int64_t limit) {
  return conn.mapped(
      "SELECT f.id, f.order_id, f.slug, f.direction, f.qty, f.opt, f.taker_id, u.name, f.matched_at, f.at"
      " FROM trade_flakes f JOIN users u ON u.id = f.taker_id WHERE " +
          std::string(condition) + " ORDER BY f.at DESC, f.id DESC LIMIT ?2",
      [](const Statement& s) {
        return Flake{s.column<std::int64_t>(0), s.column<std::int64_t>(1), s.column<std::string>(2),
                     s.column<std::string>(3),  s.column<std::int64_t>(4), s.column<std::optional<std::string>>(5),
                     s.column<std::int64_t>(6), s.column<std::string>(7),  s.column<std::int64_t>(8),
                     s.column<std::int64_t>(9)};
      },
      user, limit);
}

}  // namespace

cv::result<std::vector<Deal>> deals_of_slug(Connection& conn, const std::string& slug, std::int64_t since) {
  // The lower bound is inclusive and there is no row limit, so the size of the result depends on
  // how far back the caller asks.
  return conn.mapped(std::string(deal_columns) + "WHERE d.slug = ? AND d.at >= ? ORDER BY d.at DESC, d.id DESC",
                     deal_row, slug, since);
}

cv::result<std::vector<Deal>> deals_of_user(Connection& conn, std::int64_t user, std::int64_t limit) {
  // The numbered ?1 lets one bound value serve both sides of the OR, and a deal matching either
  // side appears once.
  return conn.mapped(
      std::string(deal_columns) + "WHERE d.owner_id = ?1 OR d.taker_id = ?1 ORDER BY d.at DESC, d.id DESC LIMIT ?2",
      deal_row, user, limit);
}

cv::result<std::vector<Flake>> flakes_involving(Connection& conn, std::int64_t user, std::int64_t limit) {
  return flakes_where(conn, "f.owner_id = ?1 OR f.taker_id = ?1", user, limit);
}

cv::result<std::vector<Flake>> flakes_caused_by(Connection& conn, std::int64_t user, std::int64_t limit) {
  return flakes_where(conn, "f.taker_id = ?1", user, limit);
}

cv::result<std::optional<Trader>> trader_by_id(Connection& conn, std::int64_t id) {
  return trader_where(conn, "u.id = ?", id);
}

cv::result<std::optional<Trader>> trader_by_username(Connection& conn, const std::string& username) {
  return trader_where(conn, "u.username = ?", username);
}

// Returns the stored creation time as text, unparsed. An unknown user gives "" rather than a
// failure.
cv::result<std::string> joined_at(Connection& conn, std::int64_t user) {
  auto at = conn.value<std::string>("SELECT created_at FROM users WHERE id = ?", user);
  if (!at) return cv::fail(at.error());
  return at->value_or("");
}

}  // namespace cv::service::trade
