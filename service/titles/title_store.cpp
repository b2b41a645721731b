#include "service/titles/title_store.hpp"

#include <tuple>

namespace cv::service::titles {

cv::result<std::int64_t> add_title(Connection& conn, std::string_view display_name, std::string_view color,
                                   std::int64_t now) {
  auto added =
      conn.exec("INSERT INTO titles (display_name, color, created_at) VALUES (?, ?, ?)", display_name, color, now);
  if (!added) return cv::fail(added.error());
  return conn.last_insert_id();
}

cv::status grant_title(Connection& conn, std::int64_t user_id, std::int64_t title_id, std::int64_t now) {
  return conn.exec(
      "INSERT INTO user_titles (user_id, title_id, granted_at) VALUES (?, ?, ?)"
      " ON CONFLICT (user_id, title_id) DO NOTHING",
      user_id, title_id, now);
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
    bool owned = false;
    auto done = conn.transaction([&]() -> cv::status {
      auto found = conn.value<bool>("SELECT 1 FROM user_titles WHERE user_id = ? AND title_id = ?", user_id, title_id);
      if (!found) return cv::fail(found.error());
      owned = found->value_or(false);
      if (!owned) return cv::ok();
      if (!equipped)
        return conn.exec("UPDATE user_titles SET equipped = 0 WHERE user_id = ? AND title_id = ?", user_id, title_id);
      auto cleared = conn.exec("UPDATE user_titles SET equipped = 0 WHERE user_id = ? AND equipped = 1", user_id);
      if (!cleared) return cleared;
      return conn.exec("UPDATE user_titles SET equipped = 1 WHERE user_id = ? AND title_id = ?", user_id, title_id);
    });
    if (!done) return cv::fail(done.error());
    return owned;
  });
}

}  // namespace cv::service::titles
