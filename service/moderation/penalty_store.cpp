/*
 * Reads a user's penalties and appeals and files new appeals, with each method borrowing a
 * connection from the database for its work. Listing penalties and judging an appeal share one SQL
 * condition, so a penalty that has dropped out of the list can't be appealed either. Filing
 * gathers facts, puts them to the appeal rules and inserts only when these raise no refusal.
 */
#include "service/moderation/penalty_store.hpp"

#include <tuple>

namespace cv::service::moderation {
namespace {

// Takes two values, the user id and then the time, after those of any placeholder before it. The
// IS NULL test keeps permanent penalties, because NULL > ? is not true in SQL.
constexpr std::string_view in_force_where = "user_id = ? AND revoked_at IS NULL AND (ends_at IS NULL OR ends_at > ?)";

cv::result<AppealFacts> facts_of(Connection& conn, const NewAppeal& appeal) {
  AppealFacts facts;
  facts.now = appeal.now;
  auto imposed =
      conn.value<std::int64_t>("SELECT created_at FROM penalties WHERE id = ? AND " + std::string(in_force_where),
                               appeal.penalty_id, appeal.user_id, appeal.now);
  if (!imposed) return cv::fail(imposed.error());
  // No row means an unknown id, another user's penalty, or one revoked or ended; the facts then go
  // back without `found` being set here.
  if (!*imposed) return facts;
  facts.found = true;
  facts.imposed_at = **imposed;
  // Counts appeals of whatever status, so one already decided still blocks another.
  auto appealed = conn.value<std::int64_t>("SELECT count(*) FROM appeals WHERE penalty_id = ?", appeal.penalty_id);
  if (!appealed) return cv::fail(appealed.error());
  facts.appealed = appealed->value_or(0) > 0;
  return facts;
}

}  // namespace

cv::result<std::vector<Penalty>> PenaltyStore::in_force(std::int64_t user_id, std::int64_t now) {
  auto rows = db_.with([&](Connection& conn) {
    return conn.rows<std::tuple<std::int64_t, std::string, std::string, std::optional<std::int64_t>>>(
        "SELECT id, action, reason, ends_at FROM penalties WHERE " + std::string(in_force_where) +
            " ORDER BY created_at DESC, id DESC",
        user_id, now);
  });
  if (!rows) return cv::fail(rows.error());
  std::vector<Penalty> out;
  out.reserve(rows->size());
  for (auto& [id, action, reason, ends_at] : *rows) out.push_back({id, std::move(action), std::move(reason), ends_at});
  return out;
}

cv::result<std::vector<AppealState>> PenaltyStore::appeals_of(std::int64_t user_id) {
  auto rows = db_.with([&](Connection& conn) {
    return conn.rows<std::tuple<std::int64_t, std::string>>(
        "SELECT penalty_id, status FROM appeals WHERE user_id = ? ORDER BY id", user_id);
  });
  if (!rows) return cv::fail(rows.error());
  std::vector<AppealState> out;
  out.reserve(rows->size());
  for (auto& [penalty, status] : *rows) out.push_back({penalty, std::move(status)});
  return out;
}

cv::result<Verdict> PenaltyStore::appeal(const NewAppeal& appeal) {
  // Lives outside the lambda because the transaction's own result carries only success or failure.
  Verdict verdict;
  auto done = db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      auto facts = facts_of(conn, appeal);
      if (!facts) return cv::fail(facts.error());
      verdict = check_appeal(*facts);
      // A set verdict is a refusal: the transaction ends normally with nothing written.
      if (verdict) return cv::ok();
      return conn.exec("INSERT INTO appeals (penalty_id, user_id, reason, created_at) VALUES (?, ?, ?, ?)",
                       appeal.penalty_id, appeal.user_id, appeal.reason, appeal.now);
    });
  });
  // Must come before the verdict is returned: after a failed insert the verdict is still empty and
  // would read as a filed appeal.
  if (!done) return cv::fail(done.error());
  return verdict;
}

}  // namespace cv::service::moderation
