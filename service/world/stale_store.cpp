/*
 * Keeps stale marks as rows of world_stale: a row means stale, no row means fresh.
 */
#include "service/world/stale_store.hpp"

namespace cv::service::world {

cv::result<std::optional<std::int64_t>> StaleStore::marked_at(const std::string& module) {
  return db_.with([&](Connection& conn) {
    return conn.value<std::int64_t>("SELECT marked_at FROM world_stale WHERE module = ?", module);
  });
}

cv::status StaleStore::mark(const std::string& module, bool stale, std::int64_t now) {
  return db_.with([&](Connection& conn) {
    // Clearing a module without a mark deletes nothing and still succeeds.
    if (!stale) return conn.exec("DELETE FROM world_stale WHERE module = ?", module);
    // A repeated mark keeps the first time, so the frozen answer doesn't shift.
    return conn.exec("INSERT INTO world_stale (module, marked_at) VALUES (?, ?) ON CONFLICT (module) DO NOTHING",
                     module, now);
  });
}

}  // namespace cv::service::world
