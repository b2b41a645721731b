/*
 * Gathers what the moderation record shows beside penalties: credit score with ledger, counts of
 * ratings received, and the time of a recent change of address. Each figure is read afresh from
 * the database, and a failed query is passed on as an error, not as an empty figure.
 */
#include "service/moderation/record_store.hpp"

#include <string>
#include <tuple>

namespace cv::service::moderation {

cv::result<CreditRecord> RecordStore::credit_of(std::int64_t user_id) {
  return db_.with([&](Connection& conn) -> cv::result<CreditRecord> {
    auto score = credit::score_of(conn, user_id);
    if (!score) return cv::fail(score.error());
    auto ledger = credit::ledger_of(conn, user_id, ledger_entries);
    if (!ledger) return cv::fail(ledger.error());
    return CreditRecord{*score, std::move(*ledger)};
  });
}

// A score of zero counts as neither plus nor minus: scores 1, 1, 0 and -1 give {2, 1}.
cv::result<ReceivedRatings> RecordStore::ratings_of(std::int64_t user_id, std::int64_t since) {
  auto row = db_.with([&](Connection& conn) {
    return conn.row<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT count(*) FILTER (WHERE score > 0), count(*) FILTER (WHERE score < 0) FROM room_ratings"
        " WHERE rated_id = ? AND created_at >= ?",
        user_id, since);
  });
  if (!row) return cv::fail(row.error());
  if (!*row) return ReceivedRatings{0, 0};
  return ReceivedRatings{std::get<0>(**row), std::get<1>(**row)};
}

// Compares just the two newest unexpired sessions: one begun at 1000 from A and one at 2000 from B
// give 2000. Once the older expires, the change is no longer reported unless another live session
// differs.
cv::result<std::optional<std::int64_t>> RecordStore::address_changed_at(std::int64_t user_id, std::int64_t now) {
  auto rows = db_.with([&](Connection& conn) {
    return conn.rows<std::tuple<std::string, std::int64_t>>(
        "SELECT address, created_at FROM sessions WHERE user_id = ? AND expires_at > ?"
        " ORDER BY created_at DESC, id DESC LIMIT 2",
        user_id, now);
  });
  if (!rows) return cv::fail(rows.error());
  if (rows->size() < 2) return std::optional<std::int64_t>{};
  const auto& [newest, started] = (*rows)[0];
  const auto& [before, _] = (*rows)[1];
  // An empty address can't be compared, so it counts as no change.
  if (newest.empty() || before.empty() || newest == before) return std::optional<std::int64_t>{};
  return std::optional<std::int64_t>{started};
}

}  // namespace cv::service::moderation
