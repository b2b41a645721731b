/*
 * Loads a parsed seed into the relic tables and reads it back as plain records. A replacement
 * clears the old rows, inserts the new ones in seed order and stamps the version, all in one
 * transaction on one connection. The nickname functions take a connection, so that they can run
 * inside a transaction their caller has opened. Order is kept by the relic ids and by position
 * columns counted from 0, and the reading queries sort by these.
 */
#include "service/relics/relic_store.hpp"

#include <tuple>

namespace cv::service::relics {
namespace {

// The relic row goes in first because its rewards refer to its generated id. Rewards are numbered
// from 0 within their relic, so the third one gets position 2.
cv::status insert_relic(Connection& conn, const Relic& relic) {
  if (auto added =
          conn.exec("INSERT INTO relics (name, tier, code) VALUES (?, ?, ?)", relic.name, relic.tier, relic.code);
      !added) {
    return added;
  }
  // This is the id of the row inserted just above on the same connection. Ids grow with each
  // insert into the emptied table, which is why relics() can sort by id to restore seed order.
  std::int64_t relic_id = conn.last_insert_id();
  std::int64_t position = 0;
  for (const auto& reward : relic.rewards) {
    auto added = conn.exec(
        "INSERT INTO relic_rewards (relic_id, position, name, name_en, market_slug, ducats, rarity, chances)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        relic_id, position++, reward.name, reward.name_en, reward.market_slug, reward.ducats, reward.rarity,
        reward.chances);
    if (!added) return added;
  }
  return cv::ok();
}

// Errors are prefixed with the relic's name or the item's slug, so a repeated one, which the
// tables' unique keys reject, can be found in the seed. Item positions run on across the whole
// catalogue.
cv::status insert_rows(Connection& conn, const Seed& seed) {
  for (const auto& relic : seed.relics) {
    if (auto added = insert_relic(conn, relic); !added) return cv::fail(relic.name + ": " + added.error());
  }
  std::int64_t position = 0;
  for (const auto& item : seed.catalog) {
    auto added = conn.exec("INSERT INTO market_items (slug, position, ducats, body) VALUES (?, ?, ?, ?)", item.slug,
                           position++, item.ducats, item.body);
    if (!added) return cv::fail(item.slug + ": " + added.error());
  }
  return cv::ok();
}

// Clears and refills in separate statements and opens no transaction itself, so the caller must
// hold one to keep readers from seeing a half-filled dictionary.
cv::status insert_aliases(Connection& conn, const std::vector<Alias>& aliases) {
  if (auto cleared = conn.exec_script("DELETE FROM relic_aliases"); !cleared) return cleared;
  for (const auto& alias : aliases) {
    // A nickname listed twice keeps its last target.
    auto added =
        conn.exec("INSERT OR REPLACE INTO relic_aliases (alias, target) VALUES (?, ?)", alias.alias, alias.target);
    if (!added) return added;
  }
  return cv::ok();
}

cv::result<bool> aliases_edited(Connection& conn) {
  auto found = conn.value<bool>("SELECT 1 FROM relic_alias_edits WHERE id = 1");
  if (!found) return cv::fail(found.error());
  // No row means staff have not written the dictionary yet, which counts as false and not as an
  // error.
  return found->value_or(false);
}

}  // namespace

// The edit is recorded even when the list is empty, so a dictionary that staff cleared also stays
// as they left it when a new seed arrives.
cv::status replace_aliases(Connection& conn, const std::vector<Alias>& aliases, std::int64_t now) {
  if (auto written = insert_aliases(conn, aliases); !written) return written;
  return conn.exec("INSERT OR REPLACE INTO relic_alias_edits (id, edited_at) VALUES (1, ?)", now);
}

cv::result<std::vector<Alias>> aliases_of(Connection& conn) {
  auto rows = conn.rows<std::tuple<std::string, std::string>>("SELECT alias, target FROM relic_aliases ORDER BY alias");
  if (!rows) return cv::fail(rows.error());
  std::vector<Alias> out;
  for (auto& [alias, target] : *rows) out.push_back({std::move(alias), std::move(target)});
  return out;
}

// Keeps two cases apart: a failed query is an error, while a database that has never loaded a seed
// gives a successful result holding an empty optional.
cv::result<std::optional<SeedStamp>> RelicStore::stamp() {
  auto found = db_.with([](Connection& conn) {
    return conn.row<std::tuple<std::string, std::string>>("SELECT version, loaded_at FROM relic_seed WHERE id = 1");
  });
  if (!found) return cv::fail(found.error());
  if (!*found) return std::optional<SeedStamp>{};
  auto [version, loaded_at] = std::move(**found);
  return std::optional<SeedStamp>{SeedStamp{std::move(version), std::move(loaded_at)}};
}

cv::status RelicStore::replace(const Seed& seed) {
  return db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      // Rewards are deleted before the relics they reference, so the order does not lean on the
      // foreign key's cascade.
      for (auto table : {"relic_rewards", "relics", "market_items"}) {
        if (auto cleared = conn.exec_script(std::string("DELETE FROM ") + table); !cleared) return cleared;
      }
      if (auto inserted = insert_rows(conn, seed); !inserted) return inserted;
      // Asked inside the transaction, so that the answer still holds when the nicknames are
      // written below.
      auto edited = aliases_edited(conn);
      if (!edited) return cv::fail(edited.error());
      if (!*edited) {
        if (auto written = insert_aliases(conn, seed.aliases); !written) return written;
      }
      // The stamp shares the transaction with the rows it describes. load_seed skips loading when
      // this version equals the file's, so a stamp without its rows would keep them from being
      // loaded.
      return conn.exec(
          "INSERT OR REPLACE INTO relic_seed (id, version, loaded_at)"
          " VALUES (1, ?, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))",
          seed.version);
    });
  });
}

cv::result<std::vector<Relic>> RelicStore::relics() {
  using Line = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string, std::int64_t,
                          std::string, std::string>;
  auto lines = db_.with([](Connection& conn) {
    return conn.rows<Line>(
        "SELECT r.name, r.tier, r.code, w.name, w.name_en, w.market_slug, w.ducats, w.rarity, w.chances"
        " FROM relics r JOIN relic_rewards w ON w.relic_id = r.id ORDER BY r.id, w.position");
  });
  if (!lines) return cv::fail(lines.error());
  std::vector<Relic> out;
  for (auto& [relic, tier, code, name, name_en, slug, ducats, rarity, chances] : *lines) {
    // The query returns one line per reward, sorted by relic, and relic names are unique, so a
    // changed name marks the next relic. Lines for A, A, B give A with two rewards and B with one.
    // Without the sort, a relic could be split into several entries.
    if (out.empty() || out.back().name != relic)
      out.push_back({std::move(relic), std::move(tier), std::move(code), {}});
    out.back().rewards.push_back(
        {std::move(name), std::move(name_en), std::move(slug), ducats, std::move(rarity), std::move(chances)});
  }
  return out;
}

cv::result<std::vector<std::string>> RelicStore::catalog() {
  auto bodies = db_.with([](Connection& conn) {
    return conn.rows<std::tuple<std::string>>("SELECT body FROM market_items ORDER BY position");
  });
  if (!bodies) return cv::fail(bodies.error());
  std::vector<std::string> out;
  out.reserve(bodies->size());
  for (auto& [body] : *bodies) out.push_back(std::move(body));
  return out;
}

cv::result<std::vector<Alias>> RelicStore::aliases() {
  return db_.with([](Connection& conn) { return aliases_of(conn); });
}

}  // namespace cv::service::relics
