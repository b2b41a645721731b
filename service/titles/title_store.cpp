/*
 * Reads and changes the title catalogue and its ownership rows in SQLite. The free functions work
 * on a connection the caller already holds, so they can join its transaction, while TitleStore
 * borrows one from the database for each call and serves the users' own routes. Both ways into the
 * catalogue, adding and rewriting, pass check_new_title first. Giving and taking a title share
 * missing_side to tell a missing user or title from a change that had nothing to do.
 */
#include "service/titles/title_store.hpp"

#include <tuple>

#include "service/titles/title_rules.hpp"

namespace cv::service::titles {

cv::result<std::int64_t> add_title(Connection& conn, std::string_view display_name, std::string_view color,
                                   std::int64_t now) {
  // The same rule again here, so that no way into the catalogue stores another colour.
  if (auto refused = check_new_title(display_name, color)) return cv::fail(refused->text);
  auto added =
      conn.exec("INSERT INTO titles (display_name, color, created_at) VALUES (?, ?, ?)", display_name, color, now);
  if (!added) return cv::fail(added.error());
  return conn.last_insert_id();
}

// A repeated grant keeps the old row, with its first granted_at and its equipped flag. The
// conflict clause covers only the pair's key; a missing user or title still fails on the foreign
// key when these are enforced.
cv::status grant_title(Connection& conn, std::int64_t user_id, std::int64_t title_id, std::int64_t now) {
  return conn.exec(
      "INSERT INTO user_titles (user_id, title_id, granted_at) VALUES (?, ?, ?)"
      " ON CONFLICT (user_id, title_id) DO NOTHING",
      user_id, title_id, now);
}

namespace {

// The subquery counts 0 for a title nobody holds, where a plain join would drop the title. It ends
// before WHERE and ORDER BY, so that callers append their own.
constexpr std::string_view held_columns =
    "SELECT t.id, t.display_name, t.color, (SELECT count(*) FROM user_titles h WHERE h.title_id = t.id) FROM titles t";

// Reads by position, so it must follow the column order of held_columns.
HeldTitle read_held(const Statement& row) {
  return {{row.column<std::int64_t>(0), row.text(1), row.text(2)}, row.column<std::int64_t>(3)};
}

// no_user or no_title when either is missing, else nothing.
cv::result<std::optional<Holding>> missing_side(Connection& conn, std::int64_t user_id, std::int64_t title_id) {
  auto found = conn.row<std::tuple<bool, bool>>(
      "SELECT EXISTS (SELECT 1 FROM users WHERE id = ?), EXISTS (SELECT 1 FROM titles WHERE id = ?)", user_id,
      title_id);
  if (!found) return cv::fail(found.error());
  // EXISTS yields a row of two flags even when both are false. The user is tested first, so with
  // both missing the answer is no_user.
  auto [user, title] = found->value_or(std::tuple{false, false});
  if (!user) return std::optional(Holding::no_user);
  if (!title) return std::optional(Holding::no_title);
  return std::optional<Holding>{};
}

}  // namespace

cv::result<std::vector<HeldTitle>> held_titles(Connection& conn) {
  return conn.mapped(std::string(held_columns) + " ORDER BY t.id", read_held);
}

cv::result<std::optional<HeldTitle>> find_held_title(Connection& conn, std::int64_t title_id) {
  auto found = conn.mapped(std::string(held_columns) + " WHERE t.id = ?", read_held, title_id);
  if (!found) return cv::fail(found.error());
  // No such title is an empty optional inside a success, apart from a failed query.
  if (found->empty()) return std::optional<HeldTitle>{};
  return std::optional<HeldTitle>{std::move(found->front())};
}

// An unknown id matches no row and still succeeds, so a caller that cares looks the title up
// first.
cv::status rewrite_title(Connection& conn, const Title& title) {
  if (auto refused = check_new_title(title.display_name, title.color)) return cv::fail(refused->text);
  return conn.exec("UPDATE titles SET display_name = ?, color = ? WHERE id = ?", title.display_name, title.color,
                   title.id);
}

// With foreign keys enforced, any remaining ownership rows would go along silently by cascade.
cv::status delete_title(Connection& conn, std::int64_t title_id) {
  return conn.exec("DELETE FROM titles WHERE id = ?", title_id);
}

cv::result<Holding> give_title(Connection& conn, std::int64_t user_id, std::int64_t title_id, std::int64_t now) {
  auto missing = missing_side(conn, user_id, title_id);
  if (!missing) return cv::fail(missing.error());
  if (*missing) return **missing;
  if (auto given = grant_title(conn, user_id, title_id, now); !given) return cv::fail(given.error());
  // For a title already held the insert does nothing and changes() is 0. It must be read before
  // another statement runs on this connection.
  return conn.changes() > 0 ? Holding::changed : Holding::unchanged;
}

cv::result<Holding> take_title(Connection& conn, std::int64_t user_id, std::int64_t title_id) {
  auto missing = missing_side(conn, user_id, title_id);
  if (!missing) return cv::fail(missing.error());
  if (*missing) return **missing;
  // The worn flag lives in this row, so deleting it also takes the title off.
  auto taken = conn.exec("DELETE FROM user_titles WHERE user_id = ? AND title_id = ?", user_id, title_id);
  if (!taken) return cv::fail(taken.error());
  return conn.changes() > 0 ? Holding::changed : Holding::unchanged;
}

cv::result<std::vector<Title>> TitleStore::catalogue() {
  auto rows = db_.with([](Connection& conn) {
    return conn.rows<std::tuple<std::int64_t, std::string, std::string>>(
        "SELECT id, display_name, color FROM titles ORDER BY id");
  });
  if (!rows) return cv::fail(rows.error());
  std::vector<Title> out;
  for (auto& [id, name, color] : *rows) out.push_back({id, std::move(name), std::move(color)});
  return out;
}

// Oldest grant first; titles granted in the same millisecond fall back to id order, which keeps
// the list stable.
cv::result<std::vector<OwnTitle>> TitleStore::owned_by(std::int64_t user_id) {
  auto rows = db_.with([&](Connection& conn) {
    return conn.rows<std::tuple<std::int64_t, std::string, std::string, bool>>(
        "SELECT t.id, t.display_name, t.color, u.equipped FROM user_titles u JOIN titles t ON t.id = u.title_id"
        " WHERE u.user_id = ? ORDER BY u.granted_at, t.id",
        user_id);
  });
  if (!rows) return cv::fail(rows.error());
  std::vector<OwnTitle> out;
  for (auto& [id, name, color, equipped] : *rows) out.push_back({{id, std::move(name), std::move(color)}, equipped});
  return out;
}

cv::result<bool> TitleStore::set_worn(std::int64_t user_id, std::int64_t title_id, bool equipped) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    // Set inside the transaction and read after it, since the transaction itself reports only
    // success or failure.
    bool owned = false;
    auto done = conn.transaction([&]() -> cv::status {
      auto found = conn.value<bool>("SELECT 1 FROM user_titles WHERE user_id = ? AND title_id = ?", user_id, title_id);
      if (!found) return cv::fail(found.error());
      // No row gives an empty value and so false. Returning ok then ends the transaction with
      // nothing changed, and the caller gets false, not an error.
      owned = found->value_or(false);
      if (!owned) return cv::ok();
      // Taking off touches this title alone: if the user wears another one, that stays on.
      if (!equipped)
        return conn.exec("UPDATE user_titles SET equipped = 0 WHERE user_id = ? AND title_id = ?", user_id, title_id);
      // Clearing has to come first, or the one-worn index would refuse the next update. Going from
      // title 3 to title 7, row 3 drops to 0 and then row 7 rises to 1. One transaction holds
      // both, so no reader sees the user with nothing worn in between.
      auto cleared = conn.exec("UPDATE user_titles SET equipped = 0 WHERE user_id = ? AND equipped = 1", user_id);
      if (!cleared) return cleared;
      return conn.exec("UPDATE user_titles SET equipped = 1 WHERE user_id = ? AND title_id = ?", user_id, title_id);
    });
    if (!done) return cv::fail(done.error());
    return owned;
  });
}

}  // namespace cv::service::titles
