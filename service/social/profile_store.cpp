/*
 * Keeps one profile row per user and a set of notification rows per user, each call working on a
 * connection lent by the database. The profile setters are upserts that touch only their own
 * columns, so they can come in any order: the first creates the row and leaves the other columns
 * to the table's defaults. Notification switches are replaced as a whole set instead.
 */
#include "service/social/profile_store.hpp"

namespace cv::service::social {

cv::result<Profile> ProfileStore::load(std::int64_t user) {
  return db_.with([&](Connection& conn) -> cv::result<Profile> {
    auto row = conn.row<std::tuple<bool, std::string, std::string, bool, std::optional<std::int64_t>>>(
        "SELECT lfg, lfg_note, signature, ingame, last_seen FROM social_profiles WHERE user_id = ?", user);
    if (!row) return cv::fail(row.error());
    // A user who has never set anything has no row and gets a default Profile, not an error.
    if (!*row) return Profile{};
    auto& [lfg, note, signature, ingame, last_seen] = **row;
    return Profile{lfg, std::move(note), std::move(signature), ingame, last_seen};
  });
}

cv::status ProfileStore::set_lfg(std::int64_t user, bool on, const std::string& note) {
  return db_.with([&](Connection& conn) {
    return conn.exec(
        "INSERT INTO social_profiles (user_id, lfg, lfg_note) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (user_id) DO UPDATE SET lfg = excluded.lfg, lfg_note = excluded.lfg_note",
        user, on, note);
  });
}

cv::status ProfileStore::set_signature(std::int64_t user, const std::string& signature) {
  return db_.with([&](Connection& conn) {
    return conn.exec(
        "INSERT INTO social_profiles (user_id, signature) VALUES (?1, ?2)"
        " ON CONFLICT (user_id) DO UPDATE SET signature = excluded.signature",
        user, signature);
  });
}

// The WHERE skips an update to the value already stored, so changes() stays 0 and the answer is
// false. A first insert counts as a change even when it stores false: with no row yet,
// set_ingame(7, false) answers true.
cv::result<bool> ProfileStore::set_ingame(std::int64_t user, bool ingame) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    auto done = conn.exec(
        "INSERT INTO social_profiles (user_id, ingame) VALUES (?1, ?2)"
        " ON CONFLICT (user_id) DO UPDATE SET ingame = excluded.ingame WHERE ingame <> excluded.ingame",
        user, ingame);
    if (!done) return cv::fail(done.error());
    return conn.changes() > 0;
  });
}

cv::status ProfileStore::set_last_seen(std::int64_t user, std::int64_t at) {
  return set_last_seen(std::vector<std::int64_t>{user}, at);
}

cv::status ProfileStore::set_last_seen(const std::vector<std::int64_t>& users, std::int64_t at) {
  return db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      // The first failing write ends the loop and its error goes back through the transaction; an
      // empty list writes nothing.
      for (std::int64_t user : users) {
        auto written = conn.exec(
            "INSERT INTO social_profiles (user_id, last_seen) VALUES (?1, ?2)"
            " ON CONFLICT (user_id) DO UPDATE SET last_seen = excluded.last_seen",
            user, at);
        if (!written) return written;
      }
      return cv::ok();
    });
  });
}

cv::result<std::map<std::string, bool>> ProfileStore::prefs(std::int64_t user) {
  return db_.with([&](Connection& conn) -> cv::result<std::map<std::string, bool>> {
    auto rows = conn.rows<std::tuple<std::string, bool>>(
        "SELECT category, enabled FROM notification_prefs WHERE user_id = ?", user);
    if (!rows) return cv::fail(rows.error());
    std::map<std::string, bool> out;
    for (auto& [category, enabled] : *rows) out.emplace(std::move(category), enabled);
    return out;
  });
}

cv::status ProfileStore::put_prefs(std::int64_t user, const std::map<std::string, bool>& prefs) {
  return db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      // The old rows go first, so a category missing from `prefs` ends without an entry and an
      // empty map clears every switch. Both steps share a transaction, as the delete alone would
      // lose the user's choices.
      if (auto gone = conn.exec("DELETE FROM notification_prefs WHERE user_id = ?", user); !gone) return gone;
      for (const auto& [category, enabled] : prefs) {
        auto put = conn.exec("INSERT INTO notification_prefs (user_id, category, enabled) VALUES (?, ?, ?)", user,
                             category, enabled);
        if (!put) return put;
      }
      return cv::ok();
    });
  });
}

}  // namespace cv::service::social
