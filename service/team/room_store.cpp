/*
 * Loads open rooms with their members from SQLite as snapshots, lets a caller's function change a
 * copy in memory and writes the result back as row updates, inserts and deletes. Reads of whole
 * rooms go through one query builder that fetches rooms first and then attaches members by room
 * id. Updates and seat changes share one path, where a refusal ends the work before anything is
 * written and an accepted change raises the version. Heartbeats and chat messages bypass that path
 * and touch only their own rows. The column lists and the row readers are tied by position, so
 * they have to be edited together.
 */
#include "service/team/room_store.hpp"

#include <map>
#include <nlohmann/json.hpp>

#include "service/team/history_store.hpp"
#include "service/titles/worn_title.hpp"

namespace cv::service::team {
namespace {

// read_room takes these by position, so a column added or moved here shifts every later index
// there. closed_at is left out because load_rooms filters on it in its condition.
constexpr std::string_view room_columns =
    "id, code, name, kind, era, host_user_id, max_members, round_state, round_number, round_started_at,"
    " round_finished_at, created_at, recommend_mode, required_roles, chat_muted_all, is_public, join_locked,"
    " friend_bypass, password_hash, version";

// Needs a query that aliases room_members as m and users as u. The fourteen columns written out
// here take indexes 0 to 13, so the title columns that follow start at 14, the offset read_member
// passes on.
const std::string member_columns =
    "m.room_id, m.user_id, u.name, u.manual_status, m.slot, m.relic, m.refinement, m.drop_name, m.role,"
    " m.chat_muted, m.last_seen_at, m.ingame, m.visible, m.gone, " +
    std::string(titles::worn_title_columns);

// Parsing runs with exceptions off: malformed text gives a discarded value, which is not an array
// and so yields an empty list. An entry that is not a string becomes an empty string instead of
// being dropped, so later entries keep their positions: ["a", null, "b"] reads as "a", "", "b".
std::vector<std::string> roles_from_text(const std::string& text) {
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  std::vector<std::string> roles;
  if (!parsed.is_array()) return roles;
  for (const auto& role : parsed) roles.push_back(role.is_string() ? role.get<std::string>() : "");
  return roles;
}

// The indexes follow room_columns. The closed flag is not read from the row.
Room read_room(const Statement& row) {
  Room r;
  r.id = row.column<std::int64_t>(0);
  r.code = row.text(1);
  r.name = row.text(2);
  r.kind = row.text(3);
  r.era = row.text(4);
  r.host_user_id = row.column<std::int64_t>(5);
  r.max_members = row.column<int>(6);
  r.round_state = row.text(7);
  r.round_number = row.column<int>(8);
  r.round_started_at = row.column<std::optional<std::int64_t>>(9);
  r.round_finished_at = row.column<std::optional<std::int64_t>>(10);
  r.created_at = row.column<std::int64_t>(11);
  r.recommend_mode = row.text(12);
  r.required_roles = roles_from_text(row.text(13));
  r.chat_muted_all = row.column<bool>(14);
  r.is_public = row.column<bool>(15);
  r.join_locked = row.column<bool>(16);
  r.friend_bypass = row.column<bool>(17);
  r.password_hash = row.column<std::optional<std::string>>(18);
  r.version = row.column<std::uint64_t>(19);
  return r;
}

// Starts at index 1 because column 0 is the room id, which a Member does not carry; load_rooms
// reads it separately to find the room the member belongs to.
Member read_member(const Statement& row) {
  Member m;
  m.user_id = row.column<std::int64_t>(1);
  m.name = row.text(2);
  m.manual_status = row.text(3);
  m.slot = row.column<int>(4);
  m.relic = row.text(5);
  m.refinement = row.text(6);
  m.drop_name = row.text(7);
  m.role = row.text(8);
  m.chat_muted = row.column<bool>(9);
  m.last_seen_at = row.column<std::int64_t>(10);
  m.ingame = row.column<bool>(11);
  m.visible = row.column<bool>(12);
  m.gone = row.column<bool>(13);
  m.title = titles::worn_title_at(row, 14);
  return m;
}

// Open rooms matching the condition, newest first, with their members. The condition names
// columns of `rooms` unqualified; the member query reads it against its `r` alias.
template <class... Values>
cv::result<std::vector<RoomSnapshot>> load_rooms(Connection& conn, const std::string& where, const Values&... values) {
  std::vector<RoomSnapshot> rooms;
  // Maps a room id to its position in the result. Positions stay valid while the vector grows,
  // where pointers to its elements would not.
  std::map<std::int64_t, std::size_t> index;
  // The condition is pasted into the SQL, so it must be text from the code, with outside data
  // bound through the values. It must also start with a column name, since the member query puts
  // "r." directly before it: "code = ?" becomes "r.code = ?". Further columns at the top level
  // would stay unqualified, and a top-level OR would escape the closed_at test.
  auto found = conn.mapped(
      "SELECT " + std::string(room_columns) + " FROM rooms WHERE closed_at IS NULL AND " + where + " ORDER BY id DESC",
      read_room, values...);
  if (!found) return cv::fail(found.error());
  for (auto& room : *found) {
    // Recorded before the push, when the size is still the position the room is about to take.
    index[room.id] = rooms.size();
    rooms.push_back({std::move(room), {}});
  }
  if (rooms.empty()) return rooms;
  // The same values are bound a second time, because the condition appears in this query too. The
  // order by slot runs across all rooms, and appending in that order leaves each room's own
  // members sorted by slot.
  auto members = conn.mapped(
      "SELECT " + std::string(member_columns) +
          " FROM room_members m JOIN users u ON u.id = m.user_id JOIN rooms r ON r.id = m.room_id"
          " WHERE r.closed_at IS NULL AND r." +
          where + " ORDER BY m.slot",
      [](const Statement& row) {
        return std::pair{row.column<std::int64_t>(0), read_member(row)};
      },
      values...);
  if (!members) return cv::fail(members.error());
  for (auto& [room_id, member] : *members) {
    // A member whose room was not in the first result is skipped.
    if (auto at = index.find(room_id); at != index.end()) rooms[at->second].members.push_back(std::move(member));
  }
  return rooms;
}

// Keeps two outcomes apart: a failed query is an error, while a code no open room holds is a
// success with an empty optional.
cv::result<std::optional<RoomSnapshot>> load_code(Connection& conn, const std::string& code) {
  auto rooms = load_rooms(conn, "code = ?", code);
  if (!rooms) return cv::fail(rooms.error());
  if (rooms->empty()) return std::optional<RoomSnapshot>{};
  return std::optional<RoomSnapshot>{std::move(rooms->front())};
}

// Writes the JSON array that roles_from_text reads back.
std::string roles_text(const Room& room) {
  return nlohmann::json(room.required_roles).dump();
}

// The name, manual status and title of a Member come from the user's side of the join and are not
// stored with the seat.
cv::status insert_member(Connection& conn, std::int64_t room_id, const Member& m) {
  return conn.exec(
      "INSERT INTO room_members (room_id, user_id, slot, relic, refinement, drop_name, role, chat_muted, last_seen_at,"
      " ingame, visible, gone) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      room_id, m.user_id, m.slot, m.relic, m.refinement, m.drop_name, m.role, m.chat_muted, m.last_seen_at, m.ingame,
      m.visible, m.gone);
}

// Rewrites every stored field of the seat, changed or not, so the member passed in has to come
// from a snapshot loaded in the same transaction; an older one would put back stale values such as
// last_seen_at.
cv::status update_member(Connection& conn, std::int64_t room_id, const Member& m) {
  return conn.exec(
      "UPDATE room_members SET slot = ?, relic = ?, refinement = ?, drop_name = ?, role = ?, chat_muted = ?,"
      " last_seen_at = ?, ingame = ?, visible = ?, gone = ? WHERE room_id = ? AND user_id = ?",
      m.slot, m.relic, m.refinement, m.drop_name, m.role, m.chat_muted, m.last_seen_at, m.ingame, m.visible, m.gone,
      room_id, m.user_id);
}

// The CASE has no ELSE, so a room that is not closed gets NULL and stays open. A closing room gets
// the current time in milliseconds at whole-second precision: second 1700000000 is stored as
// 1700000000000. The code and the creation time are not written, so changing them in a snapshot
// has no effect on the row.
cv::status save_room(Connection& conn, const Room& r) {
  return conn.exec(
      "UPDATE rooms SET name = ?, kind = ?, era = ?, host_user_id = ?, max_members = ?, round_state = ?,"
      " round_number = ?, round_started_at = ?, round_finished_at = ?, recommend_mode = ?, required_roles = ?,"
      " chat_muted_all = ?, is_public = ?, join_locked = ?, friend_bypass = ?, password_hash = ?, version = ?,"
      " closed_at = CASE WHEN ? THEN strftime('%s', 'now') * 1000 END WHERE id = ?",
      r.name, r.kind, r.era, r.host_user_id, r.max_members, r.round_state, r.round_number, r.round_started_at,
      r.round_finished_at, r.recommend_mode, roles_text(r), r.chat_muted_all, r.is_public, r.join_locked,
      r.friend_bypass, r.password_hash, static_cast<std::int64_t>(r.version), r.closed, r.id);
}

// Writes what the change made of the room: members gone are deleted, newcomers inserted.
cv::status save(Connection& conn, const RoomSnapshot& before, const RoomSnapshot& after) {
  if (auto saved = save_room(conn, after.room); !saved) return saved;
  std::int64_t room_id = after.room.id;
  for (const auto& old : before.members) {
    // Closing removes every seat, even when the changed snapshot still lists its members. Deletes
    // run before the writes below, so a seat given up is vacated in the table before someone else
    // is stored in it.
    if (after.room.closed || !after.member(old.user_id)) {
      if (auto gone = conn.exec("DELETE FROM room_members WHERE room_id = ? AND user_id = ?", room_id, old.user_id);
          !gone) {
        return gone;
      }
    }
  }
  if (after.room.closed) return cv::ok();
  for (const auto& m : after.members) {
    // Membership before the change decides between the two statements: a user already seated has a
    // row to update, a newcomer needs one.
    auto written = before.member(m.user_id) ? update_member(conn, room_id, m) : insert_member(conn, room_id, m);
    if (!written) return written;
  }
  // A round that settles is recorded in the same transaction.
  bool settled = before.room.round_state != "completed" && after.room.round_state == "completed";
  // Only the step into "completed" counts, so a later change to a room already completed does not
  // record the round again. Custom rooms are not recorded, and a room closed by the same change
  // has returned above.
  if (settled && !after.room.is_custom()) return record_round(conn, after);
  return cv::ok();
}

ChatMessage read_message(const Statement& row) {
  return {row.column<std::int64_t>(0), row.column<std::int64_t>(1), row.text(2), row.text(3),
          row.column<std::int64_t>(4)};
}

// Shared by the plain lookup and the check made before seating, so both agree on what sitting in a
// room means.
constexpr std::string_view member_code_sql =
    "SELECT r.code FROM room_members m JOIN rooms r ON r.id = m.room_id WHERE m.user_id = ? AND r.closed_at IS NULL";

}  // namespace

cv::result<std::optional<RoomSnapshot>> RoomStore::load(const std::string& code) {
  return db_.with([&](Connection& conn) { return load_code(conn, code); });
}

cv::result<std::optional<std::string>> RoomStore::code_of_member(std::int64_t user_id) {
  return db_.with([&](Connection& conn) { return conn.value<std::string>(member_code_sql, user_id); });
}

cv::result<RoomSnapshot> RoomStore::create(Room room, Member host, const std::function<std::string()>& draw_code) {
  std::optional<RoomSnapshot> created;
  auto done = db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      // A drawn code that an open room already holds is drawn again.
      for (;;) {
        // The loop ends only with a free code or a failed query. The check looks at open rooms
        // alone, so the code of a closed room can be used again.
        room.code = draw_code();
        auto taken = conn.value<std::int64_t>("SELECT 1 FROM rooms WHERE code = ? AND closed_at IS NULL", room.code);
        if (!taken) return cv::fail(taken.error());
        if (!*taken) break;
      }
      // Round state, version, chat mute and friend bypass are not among the columns, so they take
      // the table's defaults whatever the given room holds. Reading the room back below is what
      // gives the caller those values.
      auto added = conn.exec(
          "INSERT INTO rooms (code, name, kind, era, host_user_id, max_members, created_at, recommend_mode,"
          " required_roles, is_public, join_locked, password_hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          room.code, room.name, room.kind, room.era, room.host_user_id, room.max_members, room.created_at,
          room.recommend_mode, roles_text(room), room.is_public, room.join_locked, room.password_hash);
      if (!added) return added;
      // Has to be read before the host is inserted, since that insert may move the connection's
      // last id on.
      room.id = conn.last_insert_id();
      if (auto seated = insert_member(conn, room.id, host); !seated) return seated;
      auto loaded = load_code(conn, room.code);
      if (!loaded) return cv::fail(loaded.error());
      created = std::move(*loaded);
      return cv::ok();
    });
  });
  if (!done) return cv::fail(done.error());
  if (!created) return cv::fail("the new room could not be read back");
  return std::move(*created);
}

// Fills in only what the users table and the clock know. Slot, role and the other seat fields keep
// the defaults of Member until a change assigns them. An unknown user is an error here, not an
// empty result.
cv::result<Member> RoomStore::newcomer(std::int64_t user_id, std::int64_t now) {
  auto found = db_.with([&](Connection& conn) {
    return conn.mapped(
        "SELECT u.name, u.manual_status, " + std::string(titles::worn_title_columns) + " FROM users u WHERE u.id = ?",
        [&](const Statement& row) {
          Member m;
          m.user_id = user_id;
          m.name = row.text(0);
          m.manual_status = row.text(1);
          m.title = titles::worn_title_at(row, 2);
          m.last_seen_at = now;
          return m;
        },
        user_id);
  });
  if (!found) return cv::fail(found.error());
  if (found->empty()) return cv::fail("no user " + std::to_string(user_id));
  return std::move(found->front());
}

cv::result<Decision> RoomStore::update(const std::string& code, const Change& change) {
  return seat_or_update(code, std::nullopt, change);
}

cv::result<Decision> RoomStore::seat(const std::string& code, const Seat& seat, const Change& change) {
  return seat_or_update(code, seat, change);
}

cv::result<Decision> RoomStore::seat_or_update(const std::string& code, const std::optional<Seat>& seat,
                                               const Change& change) {
  Decision decision;
  auto done = db_.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      if (seat) {
        auto seated = conn.value<std::string>(member_code_sql, seat->user_id);
        if (!seated) return cv::fail(seated.error());
        // Sitting in this very room is let through, and the change decides what a repeated join
        // means. A user in "ABC123" asking for "ABC123" goes on; asking for "XYZ789" is refused
        // with "ABC123" handed to elsewhere. This comes before the room is loaded, so it wins over
        // the refusal for a missing room.
        if (*seated && **seated != code) {
          decision.refusal = seat->elsewhere(**seated);
          // A refusal is a normal outcome, so the transaction body reports success with nothing
          // written. Both snapshots of the decision are still empty at this point.
          return cv::ok();
        }
      }
      auto loaded = load_code(conn, code);
      if (!loaded) return cv::fail(loaded.error());
      if (!*loaded) {
        decision.refusal = room_gone();
        return cv::ok();
      }
      // The copy must come before the move on the next line, which empties the loaded room. save
      // later compares the two to find who left, who joined and whether a round settled.
      decision.before = **loaded;
      decision.after = std::move(**loaded);
      decision.refusal = change(decision.after);
      // The change may have altered the snapshot before refusing; those edits stay in memory and
      // are not saved, so a refused decision's after is not the stored room.
      if (decision.refusal) return cv::ok();
      // Raised before saving, so the row and the returned snapshot carry the same number. An
      // accepted change counts even if it altered nothing: version 7 becomes 8.
      decision.after.room.version += 1;
      return save(conn, decision.before, decision.after);
    });
  });
  if (!done) return cv::fail(done.error());
  return decision;
}

cv::result<std::vector<RoomSnapshot>> RoomStore::lobby(std::int64_t user_id, int limit) {
  return db_.with([&](Connection& conn) {
    // The user's own rooms, and public rooms whose host and the user have not blocked each other.
    return load_rooms(conn,
                      "id IN (SELECT id FROM rooms r WHERE closed_at IS NULL AND"
                      " (id IN (SELECT room_id FROM room_members WHERE user_id = ?) OR (is_public = 1 AND NOT EXISTS"
                      " (SELECT 1 FROM user_blocks b WHERE (b.user_id = ? AND b.target_id = r.host_user_id)"
                      " OR (b.user_id = r.host_user_id AND b.target_id = ?)))) ORDER BY id DESC LIMIT ?)",
                      user_id, user_id, user_id, limit);
  });
}

cv::result<std::optional<Member>> RoomStore::beat(std::int64_t room_id, std::int64_t user_id, bool visible, bool ingame,
                                                  std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<std::optional<Member>> {
    // Read before the update, so the caller can compare the old presence with the new. A user
    // without a seat gives an empty optional and nothing is written.
    auto found =
        conn.mapped("SELECT " + std::string(member_columns) +
                        " FROM room_members m JOIN users u ON u.id = m.user_id WHERE m.room_id = ? AND m.user_id = ?",
                    read_member, room_id, user_id);
    if (!found) return cv::fail(found.error());
    if (found->empty()) return std::optional<Member>{};
    std::optional<Member> before = std::move(found->front());
    // Clearing gone brings back a member who had said goodbye.
    auto updated = conn.exec(
        "UPDATE room_members SET last_seen_at = ?, visible = ?, ingame = ?, gone = 0 WHERE room_id = ? AND user_id = ?",
        now, visible, ingame, room_id, user_id);
    if (!updated) return cv::fail(updated.error());
    return before;
  });
}

cv::result<ChatMessage> RoomStore::add_message(std::int64_t room_id, std::int64_t user_id, const std::string& body,
                                               std::int64_t now) {
  return db_.with([&](Connection& conn) -> cv::result<ChatMessage> {
    auto added = conn.exec("INSERT INTO room_messages (room_id, user_id, body, created_at) VALUES (?, ?, ?, ?)",
                           room_id, user_id, body, now);
    if (!added) return cv::fail(added.error());
    std::int64_t id = conn.last_insert_id();
    auto name = conn.value<std::string>("SELECT name FROM users WHERE id = ?", user_id);
    if (!name) return cv::fail(name.error());
    // A sender without a users row gets an empty name; the message is already stored by then.
    return ChatMessage{id, user_id, name->value_or(""), body, now};
  });
}

cv::result<std::vector<ChatMessage>> RoomStore::messages(std::int64_t room_id, const ChatPage& page) {
  // Before a time or the newest: the last page, read newest first and turned round. After a
  // time: the first page from it on; a message of that very millisecond comes again, and pages
  // drop what they hold by its id, while a strict bound could lose one sent in the same ms.
  bool forward = page.after.has_value();
  std::string sql =
      "SELECT c.id, c.user_id, u.name, c.body, c.created_at FROM room_messages c JOIN users u ON u.id = c.user_id"
      " WHERE c.room_id = ? AND c.created_at >= ? AND c.created_at < ? ORDER BY c.created_at " +
      std::string(forward ? "ASC, c.id ASC" : "DESC, c.id DESC") + " LIMIT ?";
  return db_.with([&](Connection& conn) -> cv::result<std::vector<ChatMessage>> {
    // Missing bounds become -1 and the largest integer, so one statement serves every kind of
    // page. With both bounds set, the page runs forward from the lower one.
    auto out =
        conn.mapped(sql, read_message, room_id, page.after.value_or(-1), page.before.value_or(INT64_MAX), page.limit);
    // For messages at 10, 20 and 30 with a limit of 2, before 30 reads 20, 10 and is turned into
    // 10, 20, while after 20 reads 20, 30 and is already in order.
    if (out && !forward) std::reverse(out->begin(), out->end());
    return out;
  });
}

}  // namespace cv::service::team
