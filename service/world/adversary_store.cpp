/*
 * Keeps the adversary stock reports and their flags in the database, with vendor, period and
 * weapon as the key of a report. Saving takes over a report and drops its flags, flagging adds one
 * row per accepted flag, and listing counts those rows, so the three methods meet in the two
 * tables and not in memory. The class holds only the database reference, and each method does its
 * work inside one call of db_.with.
 */
#include "service/world/adversary_store.hpp"

#include <tuple>

namespace cv::service::world {

// The flag count comes from a subquery, so a report without flags is still listed, with 0. The
// join drops a report whose user has no row in users.
cv::result<std::vector<StockEntry>> AdversaryStore::list(const std::string& vendor, std::int64_t period) {
  auto rows = db_.with([&](Connection& conn) {
    return conn.rows<std::tuple<std::int64_t, std::string, std::string, std::optional<std::int64_t>, std::int64_t,
                                std::string, std::int64_t>>(
        "SELECT s.id, s.weapon_en, s.elem, s.pct, s.user_id, u.name,"
        " (SELECT count(*) FROM adversary_flags f WHERE f.stock_id = s.id)"
        " FROM adversary_stock s JOIN users u ON u.id = s.user_id"
        " WHERE s.vendor = ? AND s.period = ? ORDER BY s.weapon_en",
        vendor, period);
  });
  if (!rows) return cv::fail(rows.error());
  std::vector<StockEntry> out;
  // The tuple follows the field order of StockEntry, so the SELECT columns, the tuple and the
  // struct must change together.
  for (auto& row : *rows) out.push_back(record_of<StockEntry>(std::move(row)));
  return out;
}

cv::result<std::int64_t> AdversaryStore::save(const std::string& vendor, std::int64_t period,
                                              const std::vector<StockReport>& reports, std::int64_t user_id, bool admin,
                                              std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<std::int64_t> {
    std::int64_t saved = 0;
    auto done = conn.transaction([&]() -> cv::status {
      for (const auto& report : reports) {
        // The author is read inside the transaction and before the upsert overwrites user_id, so
        // may_edit judges the report as it stood.
        auto author = conn.value<std::int64_t>(
            "SELECT user_id FROM adversary_stock WHERE vendor = ? AND period = ? AND weapon_en = ?", vendor, period,
            report.weapon_en);
        if (!author) return cv::fail(author.error());
        // A refused report is passed over without failing the others: three reports with one
        // refused answer 2.
        if (!may_edit(*author, user_id, admin)) continue;
        // A changed report is a new claim: its author is whoever changed it, its flags go.
        auto stored = conn.exec(
            "INSERT INTO adversary_stock (vendor, period, weapon_en, elem, pct, user_id, updated_at)"
            " VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (vendor, period, weapon_en) DO UPDATE SET"
            " elem = excluded.elem, pct = excluded.pct, user_id = excluded.user_id, updated_at = excluded.updated_at",
            vendor, period, report.weapon_en, report.elem, report.pct, user_id, now);
        if (!stored) return cv::fail(stored.error());
        // The upsert keeps the id of an existing row, so this lookup by key finds the flags given
        // to the old report. For a new weapon it deletes nothing.
        auto cleared = conn.exec(
            "DELETE FROM adversary_flags WHERE stock_id = (SELECT id FROM adversary_stock"
            " WHERE vendor = ? AND period = ? AND weapon_en = ?)",
            vendor, period, report.weapon_en);
        if (!cleared) return cv::fail(cleared.error());
        ++saved;
      }
      return cv::ok();
    });
    if (!done) return cv::fail(done.error());
    return saved;
  });
}

// Has three outcomes: an error when the query fails, an empty optional when no report has this id,
// and otherwise the owner.
cv::result<std::optional<StockOwner>> AdversaryStore::owner(std::int64_t stock_id) {
  auto row = db_.with([&](Connection& conn) {
    return conn.row<std::tuple<std::string, std::int64_t, std::int64_t>>(
        "SELECT vendor, period, user_id FROM adversary_stock WHERE id = ?", stock_id);
  });
  if (!row) return cv::fail(row.error());
  if (!*row) return std::optional<StockOwner>{};
  return std::optional<StockOwner>{record_of<StockOwner>(std::move(**row))};
}

cv::result<bool> AdversaryStore::flag(std::int64_t stock_id, std::int64_t user_id, const std::string& note,
                                      std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    auto stored = conn.exec(
        "INSERT INTO adversary_flags (stock_id, user_id, note, created_at) VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING",
        stock_id, user_id, note, now);
    if (!stored) return cv::fail(stored.error());
    // A conflict inserts nothing and leaves the count at 0. The count must be read on this
    // connection before another statement runs on it.
    return conn.changes() == 1;
  });
}

}  // namespace cv::service::world
