/*
 * Reads and writes friend_groups, and the group_id kept on one user's side of a friendship. Every
 * statement is bound to the user, so a write that changes no row is how the code learns that the
 * group or friend is not theirs. create and move need two statements each and run them inside one
 * with call, because the second relies on what the first found.
 */
#include "service/social/group_store.hpp"

namespace cv::service::social {

cv::result<std::vector<Group>> GroupStore::list(std::int64_t user) {
  return db_.with([&](Connection& conn) {
    return conn.mapped(
        "SELECT id, name, sort FROM friend_groups WHERE user_id = ? ORDER BY sort, id",
        [](const Statement& row) {
          return Group{row.column<std::int64_t>(0), row.text(1), row.column<int>(2)};
        },
        user);
  });
}

cv::result<std::optional<Group>> GroupStore::create(std::int64_t user, const std::string& name, std::size_t limit) {
  return db_.with([&](Connection& conn) -> cv::result<std::optional<Group>> {
    // The highest sort plus one keeps a new group last even after deletions: with sorts 0, 1 and 3
    // it gets 4, where the count would give 3 a second time. Without groups max is NULL and
    // coalesce makes it 0.
    auto held = conn.row<std::tuple<std::int64_t, std::int64_t>>(
        "SELECT count(*), coalesce(max(sort) + 1, 0) FROM friend_groups WHERE user_id = ?", user);
    if (!held) return cv::fail(held.error());
    auto [count, next_sort] = held->value_or(std::tuple<std::int64_t, std::int64_t>{0, 0});
    // With a limit of 20, a user holding 19 may add one and a user holding 20 gets the empty
    // answer, which is not an error.
    if (static_cast<std::size_t>(count) >= limit) return std::optional<Group>{};
    auto added = conn.exec("INSERT INTO friend_groups (user_id, name, sort) VALUES (?, ?, ?)", user, name, next_sort);
    if (!added) return cv::fail(added.error());
    return std::optional<Group>{Group{conn.last_insert_id(), name, static_cast<int>(next_sort)}};
  });
}

cv::result<bool> GroupStore::rename(std::int64_t user, std::int64_t id, const std::string& name) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    auto done = conn.exec("UPDATE friend_groups SET name = ? WHERE id = ? AND user_id = ?", name, id, user);
    if (!done) return cv::fail(done.error());
    // Counts matched rows, so giving a group the name it already has still answers true.
    return conn.changes() > 0;
  });
}

cv::result<bool> GroupStore::remove(std::int64_t user, std::int64_t id) {
  return db_.with([&](Connection& conn) -> cv::result<bool> {
    auto done = conn.exec("DELETE FROM friend_groups WHERE id = ? AND user_id = ?", id, user);
    if (!done) return cv::fail(done.error());
    return conn.changes() > 0;
  });
}

cv::result<GroupStore::Move> GroupStore::move(std::int64_t user, std::int64_t friend_id,
                                              std::optional<std::int64_t> group_id) {
  return db_.with([&](Connection& conn) -> cv::result<Move> {
    // The update below does not look at who owns the group, so without this test a friend could be
    // put into another user's group.
    if (group_id) {
      auto owned =
          conn.value<std::int64_t>("SELECT 1 FROM friend_groups WHERE id = ? AND user_id = ?", *group_id, user);
      if (!owned) return cv::fail(owned.error());
      if (!*owned) return Move::no_group;
    }
    // Comparing the smaller and the larger id finds the pair whoever sent the request: 7 and 3
    // match a row stored either way round. Only the caller's side changes, and a request not yet
    // accepted ends as no_friend.
    auto done = conn.exec(
        "UPDATE friend_sides SET group_id = ?3 WHERE user_id = ?1 AND friendship_id = ("
        " SELECT id FROM friendships WHERE accepted_at IS NOT NULL"
        " AND min(requester_id, addressee_id) = min(?1, ?2) AND max(requester_id, addressee_id) = max(?1, ?2))",
        user, friend_id, group_id);
    if (!done) return cv::fail(done.error());
    return conn.changes() > 0 ? Move::moved : Move::no_friend;
  });
}

}  // namespace cv::service::social
