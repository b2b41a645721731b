/*
 * Reads and upserts one user's settings rows; the values pass through as JSON text that nothing
 * here parses.
 */
#include "service/relics/profile_store.hpp"

#include <tuple>

namespace cv::service::relics {

cv::result<std::vector<std::pair<std::string, std::string>>> ProfileStore::settings(std::int64_t user_id) {
  auto rows = db_.with([&](Connection& conn) {
    return conn.rows<std::tuple<std::string, std::string>>(
        "SELECT key, value FROM profile_settings WHERE user_id = ? ORDER BY key", user_id);
  });
  if (!rows) return cv::fail(rows.error());
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& [key, value] : *rows) out.emplace_back(std::move(key), std::move(value));
  return out;
}

// The first save of a key takes updated_at from the column's default. A later save conflicts on
// (user_id, key) and has to set updated_at itself, because a default applies only to inserted
// rows.
cv::status ProfileStore::put(std::int64_t user_id, std::string_view key, std::string_view value_json) {
  return db_.with([&](Connection& conn) {
    return conn.exec(
        "INSERT INTO profile_settings (user_id, key, value) VALUES (?, ?, ?)"
        " ON CONFLICT (user_id, key) DO UPDATE SET value = excluded.value,"
        " updated_at = strftime('%Y-%m-%dT%H:%M:%fZ', 'now')",
        user_id, key, value_json);
  });
}

}  // namespace cv::service::relics
