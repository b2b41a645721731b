/*
 * Computes the account overview's figures with separate queries on one connection, and fails as a
 * whole if one of them fails.
 */
#include "service/overview/overview_store.hpp"

#include <tuple>

#include "service/credit/credit_store.hpp"

namespace cv::service::overview {

cv::result<Figures> figures_of(Database& db, std::int64_t user_id, std::int64_t now) {
  return db.with([&](Connection& conn) -> cv::result<Figures> {
    // Registration is kept as ISO text; whole days between it and the service clock.
    auto days = conn.value<std::int64_t>(
        "SELECT CAST((? / 86400000.0 + 2440587.5 - julianday(created_at)) AS INTEGER) FROM users WHERE id = ?", now,
        user_id);
    auto stock = conn.row<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT coalesce(sum(qty), 0), count(*) FROM inventory_items WHERE user_id = ?", user_id);
    // DISTINCT is needed because a room can have many rounds: three rounds in one room count as
    // one room.
    auto played = conn.row<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT count(DISTINCT r.room_id), count(*) FILTER (WHERE d.drop_name != '')"
        " FROM round_drops d JOIN room_rounds r ON r.id = d.round_id WHERE d.user_id = ?",
        user_id);
    auto credit = credit::score_of(conn, user_id);
    if (!days) return cv::fail(days.error());
    if (!stock) return cv::fail(stock.error());
    if (!played) return cv::fail(played.error());
    if (!credit) return cv::fail(credit.error());
    const auto [items, kinds] = stock->value_or(std::tuple<std::int64_t, std::int64_t>{0, 0});
    const auto [rooms, drops] = played->value_or(std::tuple<std::int64_t, std::int64_t>{0, 0});
    // A registration later than the service clock would give negative days, so the figure stops at
    // 0; a missing user row gives 0 too.
    return Figures{std::max<std::int64_t>(0, days->value_or(0)), items, kinds, rooms, drops, *credit};
  });
}

}  // namespace cv::service::overview
