/*
 * Keeps two tables through one Database: world_subscriptions, what each user asked for, and
 * world_sent, what each was already told. put writes a row inside a transaction, so the count
 * against the limit and the insert belong together. list, default_at and enabled read the rows
 * back, and the last spans all users. first_telling records an event before it is told and answers
 * whether it was new, and forget_tellings trims that log by age. Database errors come back as
 * failed results, apart from the plain false of put and first_telling.
 */
#include "service/world/subscription_store.hpp"

#include <tuple>

namespace cv::service::world {
namespace {

using Row = std::tuple<std::string, std::string, bool, std::optional<std::int64_t>, std::optional<std::int64_t>>;

// Takes the row's strings by moving them, so the row is spent afterwards. The order of the names
// must match the column order of the SELECT in list.
Subscription from_row(Row&& row) {
  auto& [kind, target, enabled, lead, at] = row;
  return {std::move(kind), std::move(target), enabled, lead, at};
}

}  // namespace

// Disabled subscriptions are listed too. Kind and target break ties between rows written at the
// same moment, which keeps the order stable.
cv::result<std::vector<Subscription>> SubscriptionStore::list(std::int64_t user_id) {
  auto rows = db_.with([&](Connection& conn) {
    return conn.rows<Row>(
        "SELECT kind, target, enabled, lead_min, notify_at_min FROM world_subscriptions WHERE user_id = ?"
        " ORDER BY updated_at DESC, kind, target",
        user_id);
  });
  if (!rows) return cv::fail(rows.error());
  std::vector<Subscription> out;
  for (auto& row : *rows) out.push_back(from_row(std::move(row)));
  return out;
}

// Goes by updated_at, which put renews on each write, and counts disabled rows too.
cv::result<std::optional<std::int64_t>> SubscriptionStore::default_at(std::int64_t user_id) {
  return db_.with([&](Connection& conn) {
    return conn.value<std::int64_t>(
        "SELECT notify_at_min FROM world_subscriptions WHERE user_id = ? AND notify_at_min IS NOT NULL"
        " ORDER BY updated_at DESC LIMIT 1",
        user_id);
  });
}

cv::result<bool> SubscriptionStore::put(std::int64_t user_id, const SubscriptionWrite& write, std::size_t limit,
                                        std::int64_t now) {
  const Subscription& sub = write.sub;
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    // Lives outside the transaction because that only reports success or failure; a full list is
    // an answer, not an error.
    bool within = true;
    auto done = conn.transaction([&]() -> cv::status {
      auto exists = conn.value<bool>("SELECT 1 FROM world_subscriptions WHERE user_id = ? AND kind = ? AND target = ?",
                                     user_id, sub.kind, sub.target);
      if (!exists) return cv::fail(exists.error());
      if (!*exists) {
        auto count = conn.value<std::int64_t>("SELECT count(*) FROM world_subscriptions WHERE user_id = ?", user_id);
        if (!count) return cv::fail(count.error());
        // Only a new row is counted, so a user at the limit can still change an existing one. With
        // a limit of 200, 199 rows let one more in and 200 refuse it.
        within = static_cast<std::size_t>(count->value_or(0)) < limit;
        if (!within) return cv::ok();
      }
      // The flags bound as ?7 and ?8 matter only when the row exists: without them the stored lead
      // and daily time stay. A new row takes both values as they are, null included.
      return conn.exec(
          "INSERT INTO world_subscriptions (user_id, kind, target, enabled, lead_min, notify_at_min, updated_at)"
          " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?9)"
          " ON CONFLICT (user_id, kind, target) DO UPDATE SET enabled = excluded.enabled,"
          " lead_min = CASE WHEN ?7 THEN excluded.lead_min ELSE lead_min END,"
          " notify_at_min = CASE WHEN ?8 THEN excluded.notify_at_min ELSE notify_at_min END,"
          " updated_at = excluded.updated_at",
          user_id, sub.kind, sub.target, sub.enabled, sub.lead_min, sub.notify_at_min, write.lead_given,
          write.notify_at_given, now);
    });
    if (!done) return cv::fail(done.error());
    return within;
  });
}

cv::status SubscriptionStore::remove(std::int64_t user_id, const std::string& kind, const std::string& target) {
  return db_.with([&](Connection& conn) {
    return conn.exec("DELETE FROM world_subscriptions WHERE user_id = ? AND kind = ? AND target = ?", user_id, kind,
                     target);
  });
}

cv::result<std::vector<UserSubscription>> SubscriptionStore::enabled() {
  auto rows = db_.with([&](Connection& conn) {
    return conn.rows<std::tuple<std::int64_t, std::string, std::string, bool, std::optional<std::int64_t>,
                                std::optional<std::int64_t>>>(
        "SELECT user_id, kind, target, enabled, lead_min, notify_at_min FROM world_subscriptions WHERE enabled");
  });
  if (!rows) return cv::fail(rows.error());
  std::vector<UserSubscription> out;
  for (auto& [user, kind, target, on, lead, at] : *rows) {
    out.push_back({user, {std::move(kind), std::move(target), on, lead, at}});
  }
  return out;
}

// A repeated event meets the conflict clause and changes no row, so changes() is 1 only for a new
// one. It must be read right after the insert, on the same connection.
cv::result<bool> SubscriptionStore::first_telling(std::int64_t user_id, const Subscription& sub,
                                                  const std::string& event, std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    auto stored = conn.exec(
        "INSERT INTO world_sent (user_id, kind, target, event, sent_at) VALUES (?, ?, ?, ?, ?)"
        " ON CONFLICT DO NOTHING",
        user_id, sub.kind, sub.target, event, now);
    if (!stored) return cv::fail(stored.error());
    return conn.changes() == 1;
  });
}

cv::status SubscriptionStore::forget_tellings(std::int64_t before) {
  return db_.with([&](Connection& conn) { return conn.exec("DELETE FROM world_sent WHERE sent_at < ?", before); });
}

}  // namespace cv::service::world
