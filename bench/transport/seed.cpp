/*
 * Fills a database with users, their sessions and full rooms. Users are inserted first, then each
 * gets a session, then the room store creates each room with its host and admits the other members
 * one by one. A store failure or a refusal is thrown, so a caller gets the complete list or none.
 */
#include "bench/transport/seed.hpp"

#include <cstdio>
#include <stdexcept>

#include "service/core/clock.hpp"
#include "service/core/database.hpp"
#include "service/core/sessions.hpp"
#include "service/features.hpp"
#include "service/team/room_rules.hpp"
#include "service/team/room_store.hpp"

namespace cv_bench {
namespace {

using cv::service::Connection;
using cv::service::Database;

// Turns a failed result into an exception carrying its error text, and otherwise moves the value
// out.
template <typename T>
T checked(cv::result<T> value) {
  if (!value) throw std::runtime_error(value.error());
  return std::move(*value);
}

// All inserts share one transaction. Ids come back in insertion order, so ids[i] belongs to
// "bench<i>", which seed_rooms relies on to cut the list into rooms.
std::vector<std::int64_t> add_users(Database& db, int count) {
  std::vector<std::int64_t> ids;
  auto added = db.with([&](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      for (int i = 0; i < count; ++i) {
        std::string name = "bench" + std::to_string(i);
        auto inserted = conn.exec(
            "INSERT INTO users (username, name, email, password_hash, email_verified) VALUES (?, ?, ?, 'unused', 1)",
            name, name, name + "@bench.local");
        if (!inserted) return inserted;
        ids.push_back(conn.last_insert_id());
      }
      return cv::ok();
    });
  });
  if (!added) throw std::runtime_error(added.error());
  return ids;
}

// Codes the benchmark can tell apart and that never collide: "B" and five digits.
std::string room_code_of(int index) {
  // Index 42 gives "B00042". The buffer holds seven characters and the terminator, so indexes must
  // stay below 1000000 or the cut-off codes would repeat.
  char code[8];
  std::snprintf(code, sizeof code, "B%05d", index);
  return code;
}

}  // namespace

Database open_for_seeding(const std::string& db_path) {
  auto db = checked(Database::open(db_path, cv::service::all_schemas()));
  // Nothing here needs to survive a crash, and thirty thousand synced commits would take minutes.
  if (auto fast = db.with([](Connection& conn) { return conn.exec("PRAGMA synchronous = OFF"); }); !fast) {
    throw std::runtime_error(fast.error());
  }
  return db;
}

std::vector<SeatedUser> seed_users(Database& db, int count) {
  cv::service::Clock clock;
  cv::service::Sessions sessions(db, clock);
  std::vector<SeatedUser> users;
  for (std::int64_t id : add_users(db, count)) users.push_back({id, checked(sessions.start(id))});
  return users;
}

// Room r takes users r * seats onwards: with 3 seats, seat 1 of room 2 is user 7. `seats` must be
// at least 1, since the first member becomes the host.
std::vector<SeededRoom> seed_rooms(const std::string& db_path, int rooms, int seats) {
  namespace team = cv::service::team;
  auto db = open_for_seeding(db_path);
  cv::service::Clock clock;
  team::RoomStore store(db);
  auto users = seed_users(db, rooms * seats);
  std::vector<SeededRoom> seeded(static_cast<std::size_t>(rooms));
  for (int r = 0; r < rooms; ++r) {
    SeededRoom& room = seeded[static_cast<std::size_t>(r)];
    for (int s = 0; s < seats; ++s) {
      room.members.push_back(users[static_cast<std::size_t>(r * seats + s)]);
    }
    team::Room record;
    record.name = "车" + std::to_string(r);
    record.era = "古纪";
    record.host_user_id = room.members[0].id;
    record.created_at = clock.now_ms();
    auto host = checked(store.newcomer(room.members[0].id, clock.now_ms()));
    room.code = checked(store.create(record, host, [r] { return room_code_of(r); })).room.code;
    for (int s = 1; s < seats; ++s) {
      auto newcomer = checked(store.newcomer(room.members[static_cast<std::size_t>(s)].id, clock.now_ms()));
      // Answers for a user who already sits in another room; these users are all new, so it is not
      // expected to run.
      team::RoomStore::Seat seat{newcomer.user_id, [](const std::string&) {
                                   return cv::service::Refusal{409, "BENCH_ELSEWHERE", "seated elsewhere"};
                                 }};
      auto seated = checked(
          store.seat(room.code, seat, [&](team::RoomSnapshot& snapshot) { return team::admit(snapshot, newcomer); }));
      // The store can succeed and still carry a refusal by the admission rules, which checked()
      // does not see.
      if (seated.refusal) throw std::runtime_error("seeding a room refused: " + seated.refusal->text);
    }
  }
  return seeded;
}

}  // namespace cv_bench
