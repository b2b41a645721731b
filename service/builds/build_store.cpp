/*
 * Keeps builds and their likes in SQL; each method runs its statements inside one db_.with call
 * and hands a database error back as a failure. find and list select the same columns and share
 * one row mapper, joining users for the owner's name. list assembles its text from a scope
 * condition, search conditions and an order that share numbered parameters. Permissions are not
 * checked here, so callers decide them first. Likes are counted from their own table when read,
 * while views are a counter on the build's row.
 */
#include "service/builds/build_store.hpp"

#include "service/builds/build_rules.hpp"

namespace cv::service::builds {
namespace {

// The order is a contract with build_of, which reads by position, and with the hot order in list,
// which sorts by column 15, the like count. Inserting a column in the middle breaks both.
constexpr const char* build_columns =
    "b.code, b.owner_id, u.name, b.title, b.category, b.item_name, b.item_unique, b.description, b.visibility,"
    " b.slots, b.abilities, b.forma_count, b.capacity_used, b.views,"
    " (SELECT count(*) FROM build_likes l WHERE l.code = b.code), b.updated_at";

StoredBuild build_of(const Statement& row) {
  StoredBuild out;
  out.code = row.column<std::string>(0);
  out.owner_id = row.column<std::int64_t>(1);
  out.owner_name = row.column<std::string>(2);
  // Positions start at 0, and 3 to 12 fill BuildFields in the order its members are declared.
  // Reordering that struct would swap its strings without a compile error.
  out.fields = {row.column<std::string>(3),  row.column<std::string>(4),  row.column<std::string>(5),
                row.column<std::string>(6),  row.column<std::string>(7),  row.column<std::string>(8),
                row.column<std::string>(9),  row.column<std::string>(10), row.column<std::int64_t>(11),
                row.column<std::int64_t>(12)};
  out.views = row.column<std::int64_t>(13);
  out.likes = row.column<std::int64_t>(14);
  out.updated_at = row.column<std::int64_t>(15);
  return out;
}

// Accepted friendships of the viewer (?1), in either direction.
constexpr const char* friend_of_viewer =
    "EXISTS (SELECT 1 FROM friendships f WHERE f.accepted_at IS NOT NULL AND"
    " ((f.requester_id = ?1 AND f.addressee_id = b.owner_id) OR (f.addressee_id = ?1 AND f.requester_id = "
    "b.owner_id)))";

// Any scope other than public and friends falls to the viewer's own builds, so a mistyped one
// shows nobody else's. The friends scope includes friends' public builds and leaves out the
// viewer's own.
std::string scope_filter(const std::string& scope) {
  if (scope == "public") return "b.visibility = 'public'";
  if (scope == "friends") return std::string("b.visibility <> 'private' AND b.owner_id <> ?1 AND ") + friend_of_viewer;
  return "b.owner_id = ?1";
}

// Text searches without case for English (SQLite lowers ASCII only); the object's Chinese name
// comes from the catalogue.
constexpr const char* searches =
    " AND (?2 = '' OR instr(lower(b.title), lower(?2)) > 0)"
    " AND (?3 = '' OR instr(lower(b.item_name), lower(?3)) > 0 OR EXISTS (SELECT 1 FROM build_objects o"
    " WHERE o.unique_name = b.item_unique AND instr(o.name_zh, ?3) > 0))";

}  // namespace

cv::result<bool> BuildStore::create(const std::string& code, std::int64_t owner_id, const BuildFields& f,
                                    std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    auto done = conn.exec(
        "INSERT INTO builds (code, owner_id, title, category, item_name, item_unique, description, visibility, slots,"
        " abilities, forma_count, capacity_used, created_at, updated_at)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (code) DO NOTHING",
        code, owner_id, f.title, f.category, f.item_name, f.item_unique, f.description, f.visibility, f.slots,
        f.abilities, f.forma_count, f.capacity_used, now, now);
    if (!done) return cv::fail(done.error());
    // A taken code inserts nothing and is no error, so the change count tells the cases apart: 1
    // for a new row, 0 for a conflict. Testing and inserting in one statement leaves no gap for
    // another writer.
    return conn.changes() == 1;
  });
}

cv::result<std::optional<StoredBuild>> BuildStore::find(const std::string& code) {
  return db_.with([&](Connection& conn) -> cv::result<std::optional<StoredBuild>> {
    // With an inner join, a build whose owner has no users row reads as absent.
    auto rows = conn.mapped(
        std::string("SELECT ") + build_columns + " FROM builds b JOIN users u ON u.id = b.owner_id WHERE b.code = ?",
        build_of, code);
    if (!rows) return cv::fail(rows.error());
    // No row is a successful, empty answer, which keeps a missing build apart from a failed query.
    if (rows->empty()) return std::optional<StoredBuild>{};
    return std::optional<StoredBuild>{std::move(rows->front())};
  });
}

// Owner, creation time and views stay as they are. A code without a build matches no row, which
// SQL does not treat as an error.
cv::status BuildStore::update(const std::string& code, const BuildFields& f, std::int64_t now) {
  return db_.with([&](Connection& conn) {
    return conn.exec(
        "UPDATE builds SET title = ?, category = ?, item_name = ?, item_unique = ?, description = ?, visibility = ?,"
        " slots = ?, abilities = ?, forma_count = ?, capacity_used = ?, updated_at = ? WHERE code = ?",
        f.title, f.category, f.item_name, f.item_unique, f.description, f.visibility, f.slots, f.abilities,
        f.forma_count, f.capacity_used, now, code);
  });
}

cv::status BuildStore::remove(const std::string& code) {
  return db_.with([&](Connection& conn) { return conn.exec("DELETE FROM builds WHERE code = ?", code); });
}

// The increment happens inside SQL, so two visits at once both count. updated_at is left alone, so
// a view does not move the build up in the newest-first order.
cv::status BuildStore::add_view(const std::string& code) {
  return db_.with(
      [&](Connection& conn) { return conn.exec("UPDATE builds SET views = views + 1 WHERE code = ?", code); });
}

cv::result<bool> BuildStore::liked(const std::string& code, std::int64_t user_id) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    auto found =
        conn.value<bool>("SELECT EXISTS (SELECT 1 FROM build_likes WHERE code = ? AND user_id = ?)", code, user_id);
    if (!found) return cv::fail(found.error());
    return found->value_or(false);
  });
}

cv::result<Like> BuildStore::toggle_like(const std::string& code, std::int64_t user_id) {
  return db_.with([&](Connection& conn) -> cv::result<Like> {
    Like out;
    auto done = conn.transaction([&]() -> cv::status {
      // Deleting first decides the toggle: a removed row means the user had liked the build, and
      // no removed row means the like has to be added.
      if (auto removed = conn.exec("DELETE FROM build_likes WHERE code = ? AND user_id = ?", code, user_id); !removed) {
        return removed;
      }
      // Read this before the next write, which would overwrite the change count.
      out.liked = conn.changes() == 0;
      if (out.liked) {
        if (auto added = conn.exec("INSERT INTO build_likes (code, user_id) VALUES (?, ?)", code, user_id); !added) {
          return added;
        }
      }
      // Counted after the change, in the same transaction, so the number includes it: with 2 likes
      // from others, liking gives 3 and toggling again gives 2.
      auto count = conn.value<std::int64_t>("SELECT count(*) FROM build_likes WHERE code = ?", code);
      if (!count) return cv::fail(count.error());
      out.likes = count->value_or(0);
      return cv::ok();
    });
    if (!done) return cv::fail(done.error());
    return out;
  });
}

// A friendship is one row in which either side may be the requester, so both directions are tried
// and swapping the arguments gives the same answer. A request without accepted_at does not count.
cv::result<bool> BuildStore::friends(std::int64_t a, std::int64_t b) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    auto found = conn.value<bool>(
        "SELECT EXISTS (SELECT 1 FROM friendships WHERE accepted_at IS NOT NULL AND"
        " ((requester_id = ?1 AND addressee_id = ?2) OR (requester_id = ?2 AND addressee_id = ?1)))",
        a, b);
    if (!found) return cv::fail(found.error());
    return found->value_or(false);
  });
}

cv::result<BuildPage> BuildStore::list(const ListQuery& q) {
  // The count and the page share this text, so total covers the same builds that the pages show.
  // Scope only picks a fixed fragment, and the searched words are bound as parameters.
  const std::string where =
      " FROM builds b JOIN users u ON u.id = b.owner_id WHERE " + scope_filter(q.scope) + searches;
  // The code at the end breaks ties; without it, equal rows have no defined order and a build
  // could repeat or go missing between pages.
  const std::string order =
      q.hot ? " ORDER BY 15 DESC, b.views DESC, b.updated_at DESC, b.code" : " ORDER BY b.updated_at DESC, b.code";
  return db_.with([&](Connection& conn) -> cv::result<BuildPage> {
    BuildPage out;
    auto total = conn.value<std::int64_t>("SELECT count(*)" + where, q.viewer_id, q.title, q.item);
    if (!total) return cv::fail(total.error());
    out.total = total->value_or(0);
    // Pages count from 1: page 3 with 20 builds a page skips 40 rows. The cast comes before the
    // multiplication so that a large page number does not overflow int.
    auto items =
        conn.mapped(std::string("SELECT ") + build_columns + where + order + " LIMIT ?4 OFFSET ?5", build_of,
                    q.viewer_id, q.title, q.item, page_size, static_cast<std::int64_t>(q.page - 1) * page_size);
    if (!items) return cv::fail(items.error());
    out.items = std::move(*items);
    return out;
  });
}

}  // namespace cv::service::builds
