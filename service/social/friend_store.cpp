/*
 * Runs the SQL behind friendships, from finding people and handling requests to the lists the
 * pages show. One friendships row stands for a pair in both states: a request while accepted_at is
 * null, a friendship once it is set. friend_sides then holds a row per user for what each side
 * sets alone. A public method does its work inside one db_.with call, and the helpers take that
 * connection instead of opening their own. Single-row lookups return an empty optional when
 * nothing matches and an error only when the query fails.
 */
#include "service/social/friend_store.hpp"

#include <map>

#include "service/social/friendship_id.hpp"

namespace cv::service::social {
namespace {

// A person's columns from `users u` with `social_profiles p` joined on the left.
const std::string person_columns =
    "u.id, u.username, u.name, u.manual_status, coalesce(p.lfg, 0), coalesce(p.lfg_note, ''),"
    " coalesce(p.signature, ''), coalesce(p.ingame, 0), p.last_seen, " +
    std::string(titles::worn_title_columns);

// The friendships `f` of user ?1 that were accepted.
constexpr std::string_view accepted_of_caller =
    "(f.requester_id = ?1 OR f.addressee_id = ?1) AND f.accepted_at IS NOT NULL";

// The other user of a friendship row `f` as seen by ?1.
constexpr std::string_view other_of_caller =
    "CASE WHEN f.requester_id = ?1 THEN f.addressee_id ELSE f.requester_id END";

// Reads person_columns by position from `from` on, so this order and that list must change
// together. The offset leaves room for a query's own columns in front: with 7, as in friends, the
// id is column 7 and the title starts at 16.
Person read_person(const Statement& row, int from) {
  Person out;
  out.id = row.column<std::int64_t>(from);
  out.username = row.text(from + 1);
  out.name = row.text(from + 2);
  out.manual_status = row.text(from + 3);
  out.profile.lfg = row.column<bool>(from + 4);
  out.profile.lfg_note = row.text(from + 5);
  out.profile.signature = row.text(from + 6);
  out.profile.ingame = row.column<bool>(from + 7);
  out.profile.last_seen = row.column<std::optional<std::int64_t>>(from + 8);
  out.title = titles::worn_title_at(row, from + 9);
  return out;
}

Friendship read_friendship(const Statement& row) {
  return {row.text(0), row.column<std::int64_t>(1), row.column<std::int64_t>(2), row.column<std::int64_t>(3),
          row.column<std::optional<std::int64_t>>(4)};
}

// `where` becomes part of the SQL text, so it must be a constant of this code, while the value is
// bound as a parameter. The left join keeps users who have no profile row.
template <class Value>
cv::result<std::optional<Person>> person_where(Connection& conn, std::string_view where, const Value& value) {
  auto found = conn.mapped(
      "SELECT " + std::string(person_columns) + " FROM users u LEFT JOIN social_profiles p ON p.user_id = u.id WHERE " +
          std::string(where),
      [](const Statement& row) { return read_person(row, 0); }, value);
  if (!found) return cv::fail(found.error());
  if (found->empty()) return std::optional<Person>{};
  return std::optional<Person>{found->front()};
}

template <class... Values>
cv::result<std::optional<Friendship>> friendship_where(Connection& conn, std::string_view where,
                                                       const Values&... values) {
  auto found = conn.mapped(
      "SELECT id, requester_id, addressee_id, created_at, accepted_at FROM friendships WHERE " + std::string(where),
      read_friendship, values...);
  if (!found) return cv::fail(found.error());
  if (found->empty()) return std::optional<Friendship>{};
  return std::optional<Friendship>{found->front()};
}

// Finds the pair whichever of them asked: for users 7 and 3, a row from 7 to 3 and one from 3 to 7
// both have minimum 3 and maximum 7. This is how a new request notices one coming the other way.
cv::result<std::optional<Friendship>> pair_of(Connection& conn, std::int64_t a, std::int64_t b) {
  return friendship_where(
      conn, "min(requester_id, addressee_id) = min(?1, ?2) AND max(requester_id, addressee_id) = max(?1, ?2)", a, b);
}

cv::result<std::size_t> count_of(Connection& conn, std::string_view sql, std::int64_t user) {
  auto n = conn.value<std::int64_t>(sql, user);
  if (!n) return cv::fail(n.error());
  return static_cast<std::size_t>(n->value_or(0));
}

cv::result<std::size_t> friend_count(Connection& conn, std::int64_t user) {
  return count_of(conn,
                  "SELECT count(*) FROM friendships WHERE (requester_id = ?1 OR addressee_id = ?1)"
                  " AND accepted_at IS NOT NULL",
                  user);
}

// Accepts the request and gives both users a side row in one transaction, because an accepted
// friendship without a side row has nowhere to keep that user's watching flag.
cv::status make_friends(Connection& conn, const Friendship& f, std::int64_t now) {
  return conn.transaction([&]() -> cv::status {
    if (auto done = conn.exec("UPDATE friendships SET accepted_at = ? WHERE id = ?", now, f.id); !done) return done;
    for (std::int64_t side : {f.requester_id, f.addressee_id}) {
      // A row that would collide with an existing one is skipped, so what that user had set there
      // stays.
      auto done = conn.exec("INSERT OR IGNORE INTO friend_sides (friendship_id, user_id) VALUES (?, ?)", f.id, side);
      if (!done) return done;
    }
    return cv::ok();
  });
}

cv::result<std::vector<std::int64_t>> ids(Database& db, std::string_view sql, std::int64_t user) {
  return db.with([&](Connection& conn) -> cv::result<std::vector<std::int64_t>> {
    auto rows = conn.rows<std::tuple<std::int64_t>>(sql, user);
    if (!rows) return cv::fail(rows.error());
    std::vector<std::int64_t> out;
    for (const auto& [id] : *rows) out.push_back(id);
    return out;
  });
}

}  // namespace

cv::result<std::optional<Friendship>> FriendStore::find(const std::string& id) {
  return db_.with([&](Connection& conn) { return friendship_where(conn, "id = ?", id); });
}

cv::result<std::optional<Person>> FriendStore::person(std::int64_t user_id) {
  return db_.with([&](Connection& conn) { return person_where(conn, "u.id = ?", user_id); });
}

// A user whose email is not verified is reported as not found, so a request by username cannot
// reach them.
cv::result<std::optional<Person>> FriendStore::person_by_username(const std::string& username) {
  return db_.with(
      [&](Connection& conn) { return person_where(conn, "u.username = ? AND u.email_verified = 1", username); });
}

// Collects the facts, lets `decide` judge them and writes the result. `decide` may answer accept
// only when the target has an open request to the caller, since that step reads the existing row.
// It must refuse a pair that is already friends or already requested, because any other answer
// goes on to insert a new row.
cv::result<RequestOutcome> FriendStore::request(std::int64_t caller, std::int64_t target, std::int64_t now,
                                                const std::function<RequestDecision(const RequestFacts&)>& decide) {
  return db_.with([&](Connection& conn) -> cv::result<RequestOutcome> {
    auto existing = pair_of(conn, caller, target);
    auto caller_friends = friend_count(conn, caller);
    auto target_friends = friend_count(conn, target);
    auto pending =
        count_of(conn, "SELECT count(*) FROM friendships WHERE requester_id = ? AND accepted_at IS NULL", caller);
    // Asks whether the target has blocked the caller. A block the other way round is not among the
    // facts.
    auto blocked =
        conn.value<std::int64_t>("SELECT 1 FROM user_blocks WHERE user_id = ? AND target_id = ?", target, caller);
    if (!existing) return cv::fail(existing.error());
    if (!caller_friends) return cv::fail(caller_friends.error());
    if (!target_friends) return cv::fail(target_friends.error());
    if (!pending) return cv::fail(pending.error());
    if (!blocked) return cv::fail(blocked.error());
    Standing standing = Standing::strangers;
    if (*existing) {
      const Friendship& f = **existing;
      // accepted_at decides first, then who asked. For caller 7, an open row from 7 to 3 is
      // requested and one from 3 to 7 is asked_by_them.
      standing = f.accepted()               ? Standing::friends
                 : f.requester_id == caller ? Standing::requested
                                            : Standing::asked_by_them;
    }
    RequestOutcome out{
        decide({caller, target, standing, blocked->has_value(), *caller_friends, *target_friends, *pending}), {}};
    // A refusal leaves before anything is written, and its friendship is only an empty
    // placeholder.
    if (out.decision.refusal) return out;
    if (out.decision.step == RequestStep::accept) {
      out.friendship = **existing;
      if (auto made = make_friends(conn, out.friendship, now); !made) return cv::fail(made.error());
      out.friendship.accepted_at = now;
      return out;
    }
    out.friendship = {new_friendship_id(), caller, target, now, std::nullopt};
    auto added = conn.exec("INSERT INTO friendships (id, requester_id, addressee_id, created_at) VALUES (?, ?, ?, ?)",
                           out.friendship.id, caller, target, now);
    if (!added) return cv::fail(added.error());
    return out;
  });
}

// Empty means there is no open request with this id for the caller. A refusal inside the outcome
// means nothing was written; without one, the friendship comes back accepted.
cv::result<std::optional<AcceptOutcome>> FriendStore::accept(std::int64_t caller, const std::string& id,
                                                             std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<std::optional<AcceptOutcome>> {
    auto found = friendship_where(conn, "id = ? AND addressee_id = ? AND accepted_at IS NULL", id, caller);
    if (!found) return cv::fail(found.error());
    if (!*found) return std::optional<AcceptOutcome>{};
    Friendship f = **found;
    // Counted at this moment, because both users may have made friends since the request was sent.
    auto mine = friend_count(conn, caller);
    auto theirs = friend_count(conn, f.requester_id);
    if (!mine) return cv::fail(mine.error());
    if (!theirs) return cv::fail(theirs.error());
    if (auto refused = may_befriend(*mine, *theirs)) return std::optional<AcceptOutcome>{AcceptOutcome{refused, f}};
    if (auto made = make_friends(conn, f, now); !made) return cv::fail(made.error());
    // make_friends updates only the database, so the copy handed back is given the same time.
    f.accepted_at = now;
    return std::optional<AcceptOutcome>{AcceptOutcome{std::nullopt, f}};
  });
}

// The user is part of each lookup, so another pair's id gives empty just as an unknown one does.
// With incoming_only the caller must be the addressee of a request still open; otherwise either
// side will do, accepted or not. The row is returned as it was before the delete.
cv::result<std::optional<Friendship>> FriendStore::remove(std::int64_t caller, const std::string& id,
                                                          bool incoming_only) {
  return db_.with([&](Connection& conn) -> cv::result<std::optional<Friendship>> {
    auto found = incoming_only
                     ? friendship_where(conn, "id = ?1 AND addressee_id = ?2 AND accepted_at IS NULL", id, caller)
                     : friendship_where(conn, "id = ?1 AND (requester_id = ?2 OR addressee_id = ?2)", id, caller);
    if (!found || !*found) return found;
    if (auto gone = conn.exec("DELETE FROM friendships WHERE id = ?", id); !gone) return cv::fail(gone.error());
    return found;
  });
}

// An update that matches no side row succeeds and changes nothing, so success does not prove that
// the friendship exists; on_watch looks it up first.
cv::status FriendStore::set_watching(const std::string& id, std::int64_t user, bool on) {
  return db_.with([&](Connection& conn) {
    return conn.exec("UPDATE friend_sides SET watching = ? WHERE friendship_id = ? AND user_id = ?", on, id, user);
  });
}

// The CASE picks the other end of each row: for user 7, accepted rows 7 to 3 and 5 to 7 give 3 and
// 5.
cv::result<std::vector<std::int64_t>> FriendStore::friend_ids(std::int64_t user) {
  return ids(db_,
             "SELECT " + std::string(other_of_caller) + " FROM friendships f WHERE " + std::string(accepted_of_caller),
             user);
}

// Gives the friends who watch `user`, not those the user watches. The flag is read from the
// friend's side row; without the exclusion of ?1, a user who watches a friend would appear in
// their own list.
cv::result<std::vector<std::int64_t>> FriendStore::watchers(std::int64_t user) {
  return ids(db_,
             "SELECT s.user_id FROM friendships f JOIN friend_sides s ON s.friendship_id = f.id WHERE " +
                 std::string(accepted_of_caller) + " AND s.user_id <> ?1 AND s.watching = 1",
             user);
}

// Works in two queries: one row per friend with unread count and last message, oldest friendship
// first, then the open rooms, matched to the friends in memory.
cv::result<std::vector<FriendRow>> FriendStore::friends(std::int64_t user) {
  return db_.with([&](Connection& conn) -> cv::result<std::vector<FriendRow>> {
    // Messages the user cleared, and recalled ones, count for nothing.
    const std::string visible =
        " FROM direct_messages d WHERE d.user_low = min(?1, u.id) AND d.user_high = max(?1, u.id)"
        " AND d.id > coalesce(c.through_id, 0) AND d.recalled = 0";
    // Seven columns precede the person, which is why read_person starts at 7 below. The numbered
    // ?1 is reused throughout, so the user is bound once.
    std::string sql = "SELECT f.id, f.accepted_at, s.group_id, coalesce(s.watching, 0), ";
    // Messages are keyed by the lower and the higher id, so both directions between 7 and 3 lie
    // under 3 and 7. Only what the friend sent can be unread for the caller.
    sql += "(SELECT count(*)" + visible + " AND d.sender_id = u.id AND d.read_at IS NULL), ";
    // Body and time come from separate subqueries that must keep the same filter and order, or
    // they would describe different messages. Both are null when no message is visible.
    sql += "(SELECT d.body" + visible + " ORDER BY d.id DESC LIMIT 1), ";
    sql += "(SELECT d.created_at" + visible + " ORDER BY d.id DESC LIMIT 1), ";
    sql += std::string(person_columns);
    sql += " FROM friendships f JOIN users u ON u.id = " + std::string(other_of_caller);
    // These left joins keep a friend who has no profile, side row or clear mark; an inner join
    // would drop them from the list.
    sql += " LEFT JOIN social_profiles p ON p.user_id = u.id";
    sql += " LEFT JOIN friend_sides s ON s.friendship_id = f.id AND s.user_id = ?1";
    sql += " LEFT JOIN conversation_clears c ON c.user_id = ?1 AND c.peer_id = u.id";
    sql += " WHERE " + std::string(accepted_of_caller) + " ORDER BY f.accepted_at";
    auto rows = conn.mapped(
        sql,
        [](const Statement& row) {
          FriendRow out;
          out.friendship_id = row.text(0);
          out.friended_at = row.column<std::int64_t>(1);
          out.group_id = row.column<std::optional<std::int64_t>>(2);
          out.watching = row.column<bool>(3);
          out.unread = row.column<std::int64_t>(4);
          out.last_msg = row.column<std::optional<std::string>>(5);
          out.last_msg_at = row.column<std::optional<std::int64_t>>(6);
          out.person = read_person(row, 7);
          return out;
        },
        user);
    if (!rows) return cv::fail(rows.error());
    // The open rooms the friends sit in, as the team feature keeps them.
    std::string rooms_sql =
        "SELECT m.user_id, r.code, r.name, r.era, (SELECT count(*) FROM room_members x WHERE x.room_id = r.id),"
        " r.max_members, r.password_hash IS NOT NULL, r.join_locked"
        " FROM room_members m JOIN rooms r ON r.id = m.room_id WHERE r.closed_at IS NULL";
    rooms_sql += " AND m.user_id IN (SELECT " + std::string(other_of_caller) + " FROM friendships f WHERE ";
    rooms_sql += std::string(accepted_of_caller) + ")";
    auto rooms = conn.mapped(
        rooms_sql,
        [](const Statement& row) {
          // Whether the room has a password is read as a flag, so the hash itself stays in the
          // database.
          return std::pair{row.column<std::int64_t>(0),
                           RoomBrief{row.text(1), row.text(2), row.text(3), row.column<int>(4), row.column<int>(5),
                                     row.column<bool>(6), row.column<bool>(7)}};
        },
        user);
    if (!rooms) return cv::fail(rooms.error());
    // The map holds one room per user, even if the query returns several for the same friend.
    std::map<std::int64_t, RoomBrief> room_of(rooms->begin(), rooms->end());
    for (auto& row : *rows) {
      if (auto found = room_of.find(row.person.id); found != room_of.end()) row.room = found->second;
    }
    return std::move(*rows);
  });
}

// Returns open requests of both directions, oldest first. The comparison in the second column
// gives 1 when the caller asked and 0 when they were asked, which fills the outgoing flag.
cv::result<std::vector<RequestRow>> FriendStore::requests(std::int64_t user) {
  return db_.with([&](Connection& conn) {
    return conn.mapped(
        "SELECT f.id, f.requester_id = ?1, " + std::string(person_columns) +
            " FROM friendships f JOIN users u ON u.id = " + std::string(other_of_caller) +
            " LEFT JOIN social_profiles p ON p.user_id = u.id"
            " WHERE (f.requester_id = ?1 OR f.addressee_id = ?1) AND f.accepted_at IS NULL"
            " ORDER BY f.created_at",
        [](const Statement& row) {
          return RequestRow{row.text(0), read_person(row, 2), row.column<bool>(1)};
        },
        user);
  });
}

// Goes from the user's own membership to the open room and on to its other members, in slot order.
// NOT EXISTS drops anyone with a friendships row in either direction, so a person with an
// unanswered request is left out as well as a friend. A user in no open room gets an empty list.
cv::result<std::vector<Person>> FriendStore::roommates(std::int64_t user) {
  return db_.with([&](Connection& conn) {
    return conn.mapped(
        "SELECT " + std::string(person_columns) +
            " FROM room_members mine JOIN rooms r ON r.id = mine.room_id AND r.closed_at IS NULL"
            " JOIN room_members m ON m.room_id = r.id AND m.user_id <> ?1"
            " JOIN users u ON u.id = m.user_id LEFT JOIN social_profiles p ON p.user_id = u.id"
            " WHERE mine.user_id = ?1 AND NOT EXISTS (SELECT 1 FROM friendships f"
            "   WHERE min(f.requester_id, f.addressee_id) = min(?1, u.id)"
            "   AND max(f.requester_id, f.addressee_id) = max(?1, u.id))"
            " ORDER BY m.slot",
        [](const Statement& row) { return read_person(row, 0); }, user);
  });
}

}  // namespace cv::service::social
