/*
 * Exercises the SQLite layer: opening and reopening files, per-feature migrations, transactions
 * and statement binding. Tests that need a file work in a temporary folder and often open the same
 * path several times, with different schema lists, to play an older and a newer service. Work on a
 * database goes through Database::with, which hands a Connection to a callback and returns its
 * result. Inner scopes matter here: leaving one closes the database before the file is looked at
 * or opened again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "service/account/feature.hpp"
#include "service/core/database.hpp"
#include "service/core/secrets.hpp"
#include "service/core/sessions.hpp"
#include "service/features.hpp"
#include "service_schema.hpp"
#include "tests/support/temp_dir.hpp"

namespace cv::service {
namespace {

// The two lists share step 1 word for word, so v2 is v1 after an upgrade. Step 2 also inserts a
// row, which makes a repeated run visible in the row count.
constexpr Migration notes_v1_steps[] = {
    {1, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT NOT NULL);"},
};
constexpr Migration notes_v2_steps[] = {
    {1, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT NOT NULL);"},
    {2, "ALTER TABLE notes ADD COLUMN score REAL; INSERT INTO notes (body) VALUES ('seeded');"},
};
constexpr FeatureSchema notes_v1[] = {{"notes", notes_v1_steps}};
constexpr FeatureSchema notes_v2[] = {{"notes", notes_v2_steps}};

// A missing key and a failed query both come back as nullopt.
std::optional<std::string> read_setting(Database& db, std::string_view key) {
  return db.with([&](Connection& conn) -> std::optional<std::string> {
    auto query = conn.prepare("SELECT value FROM settings WHERE key = ?");
    if (!query || !query->bind(key)) return std::nullopt;
    auto row = query->step();
    if (!row || !*row) return std::nullopt;
    return query->text(0);
  });
}

// The table name is joined into the text because SQL parameters can stand for values, not for
// names.
std::int64_t count_rows(Database& db, const std::string& table) {
  return db.with([&](Connection& conn) -> std::int64_t {
    auto query = conn.prepare("SELECT count(*) FROM " + table);
    EXPECT_TRUE(query) << query.error();
    auto row = query->step();
    EXPECT_TRUE(row && *row);
    return query->int64(0);
  });
}

const std::vector<FeatureSchema> service_schemas = all_schemas();

// Throws instead of asserting, because gtest's ASSERT macros need a function returning void and
// this one returns the database. The test runner reports the exception as a failure of the test.
Database open_ok(const std::string& path, std::span<const FeatureSchema> schemas = service_schemas) {
  auto db = Database::open(path, schemas);
  if (!db) throw std::runtime_error(db.error());
  return std::move(*db);
}

TEST(Database, CommittedWritesSurviveCloseAndReopen) {
  cv_test::TempDir dir;
  auto path = (dir.path() / "service.db").string();
  {
    Database db = open_ok(path);
    auto written = db.with([](Connection& conn) {
      // The value holds both kinds of quotes and a piece of SQL. It is bound, not spliced into the
      // statement, so it has to come back unchanged.
      return conn.exec("INSERT INTO settings (key, value) VALUES (?, ?)", "motd", "维护 ' \"; DROP TABLE settings");
    });
    ASSERT_TRUE(written) << written.error();
  }
  Database reopened = open_ok(path);
  EXPECT_EQ(read_setting(reopened, "motd"), "维护 ' \"; DROP TABLE settings");
  // schema_version has one row per applied step, so the reopen must have added none.
  EXPECT_EQ(count_rows(reopened, "schema_version"), testing::service_step_count());
}

TEST(Database, ADamagedFileIsRefusedAtOpen) {
  cv_test::TempDir dir;
  auto path = (dir.path() / "service.db").string();
  {
    Database db = open_ok(path);
    ASSERT_TRUE(db.with([](Connection& conn) -> cv::status {
      // 400 values of 200 bytes make about 80 kB, enough to spread over many pages. Closing the
      // database at the end of the scope moves the log into the main file, which is the one
      // overwritten below.
      for (int i = 0; i < 400; ++i) {
        auto put = conn.exec("INSERT INTO settings (key, value) VALUES (?, ?)", "k" + std::to_string(i),
                             std::string(200, 'v'));
        if (!put) return put;
      }
      return cv::ok();
    }));
  }
  const auto size = std::filesystem::file_size(path);
  ASSERT_GT(size, 8u * 4096);
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // Rounds down to the start of a page in the middle: with 25 pages of 4096 bytes, 25 / 2 = 12,
    // so writing starts at 49152. The header in page 1 stays intact, and the damage has to be
    // found deeper in the file.
    file.seekp(static_cast<std::streamoff>(size / 4096 / 2 * 4096));
    const std::string garbage(4096, '\xAB');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  auto db = Database::open(path, service_schemas);
  ASSERT_FALSE(db);
  EXPECT_NE(db.error().find("damaged"), std::string::npos) << db.error();
}

TEST(Database, CommitSurvivesAProcessThatDiesWithoutClosing) {
  cv_test::TempDir dir;
  auto path = (dir.path() / "service.db").string();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child opens its own database after the fork, since an SQLite connection must not be
  // carried across one. It also has to end inside this block, or it would go on running the
  // remaining tests as a second runner.
  if (child == 0) {
    auto db = Database::open(path, service_schemas);
    bool written = db && db->with([](Connection& conn) {
      return static_cast<bool>(conn.exec("INSERT INTO settings (key, value) VALUES (?, ?)", "k", "kept"));
    });
    _exit(written ? 0 : 1);  // no destructors: the connection is never closed, as in a crash
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The child exits with 0 only if both the open and the insert worked, so a failed write is
  // reported here and not as a lost commit below.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Database reopened = open_ok(path);
  EXPECT_EQ(read_setting(reopened, "k"), "kept");
}

TEST(Database, FileDatabaseUsesWriteAheadLog) {
  cv_test::TempDir dir;
  // Needs a real file: SQLite keeps an in-memory database in its own journal mode and never
  // switches it to wal.
  Database db = open_ok((dir.path() / "service.db").string());
  auto mode = db.with([](Connection& conn) -> std::string {
    auto query = conn.prepare("PRAGMA journal_mode");
    return query && query->step() ? query->text(0) : "";
  });
  EXPECT_EQ(mode, "wal");
}

// The umask most desktops run with, which would leave a new file readable by every user.
class SharingUmask : public ::testing::Test {
 protected:
  // The mask belongs to the whole process, so the old one is kept and put back for the tests that
  // follow.
  void SetUp() override { saved_ = ::umask(022); }
  void TearDown() override { ::umask(saved_); }

 private:
  mode_t saved_ = 0;
};

TEST_F(SharingUmask, DatabaseAndItsLogFilesAreReadableByTheOwnerOnly) {
  struct {
    const char* what;
    bool left_by_earlier_run;
  } cases[] = {{"a new database", false}, {"files an earlier run left world-readable", true}};
  for (const auto& c : cases) {
    cv_test::TempDir dir;
    const auto path = dir.path() / "service.db";
    if (c.left_by_earlier_run) {
      // The returned database is dropped at once, so this creates the file and closes it. SQLite
      // removes the log files on a clean close, which is why they are written by hand next.
      open_ok(path.string());
      // A crash leaves the log files behind; empty ones are valid.
      dir.write("service.db-wal", "");
      dir.write("service.db-shm", "");
      for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::permissions(path.string() + suffix, std::filesystem::perms(0644));
      }
    }
    Database db = open_ok(path.string());
    // The write brings the -wal and -shm files into use. The database has to stay open until they
    // are examined, as closing it would remove them.
    ASSERT_TRUE(
        db.with([](Connection& conn) { return conn.exec("INSERT INTO settings (key, value) VALUES ('k', 'v')"); }));
    for (const char* suffix : {"", "-wal", "-shm"}) {
      struct stat info {};
      ASSERT_EQ(::stat((path.string() + suffix).c_str(), &info), 0) << c.what << suffix;
      // The mask drops the file type bits and leaves the permissions: 0600 is read and write for
      // the owner and nothing for others.
      EXPECT_EQ(info.st_mode & 0777, 0600u) << c.what << " service.db" << suffix;
    }
  }
}

TEST(Migrations, ApplyOnlyStepsNewerThanTheRecordedVersion) {
  cv_test::TempDir dir;
  auto path = (dir.path() / "m.db").string();
  {
    Database db = open_ok(path, notes_v1);
    ASSERT_TRUE(db.with([](Connection& conn) { return conn.exec("INSERT INTO notes (body) VALUES (?)", "mine"); }));
  }
  open_ok(path, notes_v1);  // nothing new: must not try to create the table again
  Database upgraded = open_ok(path, notes_v2);
  // One row is the user's own 'mine', kept through the upgrade, the other is the 'seeded' one from
  // step 2.
  EXPECT_EQ(count_rows(upgraded, "notes"), 2);
  EXPECT_EQ(count_rows(upgraded, "schema_version"), 2);
  Database again = open_ok(path, notes_v2);
  EXPECT_EQ(count_rows(again, "notes"), 2) << "step 2 ran twice";
}

// Sessions and codes were kept in Unix seconds; a database from then keeps working once its
// times are milliseconds like every other.
TEST(Migrations, AnAccountDatabaseInSecondsKeepsItsSessions) {
  cv_test::TempDir dir;
  auto path = (dir.path() / "old.db").string();
  Clock clock;
  // Taken from the same clock that Sessions gets below, so the session's hour is still running
  // when it is looked up.
  std::int64_t now_s = clock.now_seconds();
  {
    auto account = account::schema();
    // Rebuilds the older layout from the current schema by cutting the account feature down to its
    // first step. Later steps are then pending when the full list is opened.
    std::vector<FeatureSchema> then{core_schema(), FeatureSchema{account.feature, account.steps.first(1)}};
    Database db = open_ok(path, then);
    ASSERT_TRUE(db.with([&](Connection& conn) -> cv::status {
      if (auto user = conn.exec(
              "INSERT INTO users (username, name, email, password_hash) VALUES ('Old', 'Old', 'old@example.com', 'x')");
          !user)
        return user;
      if (auto code = conn.exec(
              "INSERT INTO email_codes (user_id, purpose, code_hash, expires_at) VALUES (1, 'verify', 'd', ?)",
              now_s + 900);
          !code)
        return code;
      // The table holds the digest of the token, while Sessions::find is given the token itself.
      return conn.exec("INSERT INTO sessions (user_id, token_hash, created_at, expires_at) VALUES (1, ?, ?, ?)",
                       digest_hex("old-token"), now_s, now_s + 3600);
    }));
  }
  Database db = open_ok(path, all_schemas());
  auto times = db.with([](Connection& conn) {
    // The join has no condition, which is fine only because each table holds a single row.
    return conn.row<std::tuple<std::int64_t, std::int64_t, std::int64_t>>(
        "SELECT s.created_at, s.expires_at, c.expires_at FROM sessions s, email_codes c");
  });
  ASSERT_TRUE(times && *times);
  // Each time is multiplied by 1000 exactly once: 1'700'000'000 becomes 1'700'000'000'000. A value
  // left in seconds would look like a date in early 1970.
  EXPECT_EQ(**times, std::make_tuple(now_s * 1000, (now_s + 3600) * 1000, (now_s + 900) * 1000));
  Sessions sessions(db, clock);
  auto found = sessions.find("old-token");
  ASSERT_TRUE(found && *found) << "the session from before still signs its user in";
  EXPECT_EQ((*found)->user_id, 1);
}

TEST(Migrations, NotificationTimesBecomeMilliseconds) {
  cv_test::TempDir dir;
  auto path = (dir.path() / "old.db").string();
  {
    // The service as it was: the team's steps before its times were numbers, no feature after it.
    std::vector<FeatureSchema> then = all_schemas();
    auto team = std::find_if(then.begin(), then.end(), [](const FeatureSchema& s) { return s.feature == "team"; });
    ASSERT_NE(team, then.end());
    // Keeps steps 1 to 3, under which created_at still takes ISO text. Features listed before team
    // keep all their steps.
    team->steps = team->steps.first(3);
    then.erase(team + 1, then.end());
    Database db = open_ok(path, then);
    ASSERT_TRUE(db.with([](Connection& conn) -> cv::status {
      if (auto user = conn.exec(
              "INSERT INTO users (username, name, email, password_hash) VALUES ('Old', 'Old', 'old@example.com', 'x')");
          !user)
        return user;
      return conn.exec(
          "INSERT INTO notifications (user_id, title, created_at) VALUES (1, 'old', '2023-11-14T22:13:20.500Z')");
    }));
  }
  Database db = open_ok(path, all_schemas());
  auto created =
      db.with([](Connection& conn) { return conn.value<std::int64_t>("SELECT created_at FROM notifications"); });
  ASSERT_TRUE(created && *created);
  // The text is 1'700'000'000 seconds after the epoch plus 500 ms, so the conversion must keep the
  // fraction and not stop at whole seconds.
  EXPECT_EQ(**created, 1'700'000'000'500);
}

TEST(Migrations, EachFeatureKeepsItsOwnVersions) {
  cv_test::TempDir dir;
  auto path = (dir.path() / "m.db").string();
  open_ok(path, notes_v2);
  // A feature added later starts at its own step 1, though "notes" is already at 2.
  static constexpr Migration tags_steps[] = {{1, "CREATE TABLE tags (name TEXT PRIMARY KEY);"}};
  // The steps array is static because a constexpr schema holds a view of it, and a constant may
  // only refer to objects with static storage.
  constexpr FeatureSchema notes_and_tags[] = {{"notes", notes_v2_steps}, {"tags", tags_steps}};
  Database both = open_ok(path, notes_and_tags);
  EXPECT_EQ(count_rows(both, "notes"), 1) << "a notes step ran again";
  EXPECT_EQ(count_rows(both, "tags"), 0);
  // Two steps of notes plus one of tags.
  EXPECT_EQ(count_rows(both, "schema_version"), 3);
}

TEST(Migrations, AFailingStepLeavesTheDatabaseUntouched) {
  cv_test::TempDir dir;
  auto path = (dir.path() / "m.db").string();
  static constexpr Migration broken_steps[] = {
      {1, "CREATE TABLE notes (id INTEGER PRIMARY KEY);"},
      {2, "INSERT INTO no_such_table VALUES (1);"},
  };
  constexpr FeatureSchema broken[] = {{"notes", broken_steps}};
  auto db = Database::open(path, broken);
  ASSERT_FALSE(db);
  // The message names the feature and the step, followed by SQLite's own reason.
  EXPECT_NE(db.error().find("notes migration 2"), std::string::npos) << db.error();
  EXPECT_NE(db.error().find("no such table: no_such_table"), std::string::npos) << db.error();
  // Step 1 was rolled back with step 2, so it applies cleanly now.
  Database fixed = open_ok(path, notes_v1);
  EXPECT_EQ(count_rows(fixed, "schema_version"), 1);
}

TEST(Migrations, RefuseADatabaseFromANewerService) {
  cv_test::TempDir dir;
  auto path = (dir.path() / "m.db").string();
  open_ok(path, notes_v2);
  // The file records notes at version 2, while this list ends at step 1. Opening must fail and not
  // carry on with a layout the older code doesn't know.
  auto older = Database::open(path, notes_v1);
  ASSERT_FALSE(older);
  EXPECT_NE(older.error().find("newer"), std::string::npos) << older.error();
}

TEST(Migrations, RefuseStepsOutOfOrder) {
  // Both statements would succeed on their own, so only the numbering can make this fail.
  static constexpr Migration shuffled_steps[] = {{2, "SELECT 1;"}, {1, "SELECT 1;"}};
  constexpr FeatureSchema shuffled[] = {{"notes", shuffled_steps}};
  auto db = Database::open(":memory:", shuffled);
  ASSERT_FALSE(db);
  EXPECT_NE(db.error().find("out of order"), std::string::npos) << db.error();
}

TEST(Connection, TransactionRollsBackWhenTheBodyFails) {
  Database db = open_ok(":memory:");
  auto outcome = db.with([](Connection& conn) {
    // The second insert breaks the uniqueness of the key. The first one succeeded, so its absence
    // afterwards shows the rollback.
    return conn.transaction([&]() -> cv::status {
      if (auto put = conn.exec("INSERT INTO settings (key, value) VALUES (?, ?)", "a", "1"); !put) return put;
      return conn.exec("INSERT INTO settings (key, value) VALUES (?, ?)", "a", "duplicate");
    });
  });
  ASSERT_FALSE(outcome);
  EXPECT_NE(outcome.error().find("UNIQUE constraint failed"), std::string::npos) << outcome.error();
  EXPECT_EQ(read_setting(db, "a"), std::nullopt);
}

TEST(Connection, TransactionRollsBackWhenTheBodyThrows) {
  Database db = open_ok(":memory:");
  // The exception has to pass through both transaction() and with() to the caller, with the
  // rollback done on the way.
  EXPECT_THROW(db.with([](Connection& conn) {
    return conn.transaction([&]() -> cv::status {
      conn.exec("INSERT INTO settings (key, value) VALUES (?, ?)", "a", "1");
      throw std::runtime_error("handler bug");
    });
  }),
               std::runtime_error);
  EXPECT_EQ(read_setting(db, "a"), std::nullopt);
  // SQLite refuses to begin a transaction inside another, so even an empty one succeeds only if
  // the failed one was closed.
  EXPECT_TRUE(db.with([](Connection& conn) { return conn.transaction([] { return cv::ok(); }); }))
      << "the connection was left inside the failed transaction";
}

TEST(Statement, BindsEachKindOfValue) {
  Database db = open_ok(":memory:");
  auto row = db.with([](Connection& conn) -> std::string {
    // The first five columns report the storage type each value was bound as. The sixth turns its
    // value into text, to show that a filled optional binds its content, 7, while the empty one
    // before it binds null.
    auto query = conn.prepare("SELECT typeof(?), typeof(?), typeof(?), typeof(?), typeof(?), ? || ''");
    std::optional<std::string> absent;
    if (!query || !query->bind(42, 2.5, std::string("text"), nullptr, absent, std::optional<int>(7))) return "bind";
    auto step = query->step();
    if (!step || !*step) return "step";
    std::string kinds;
    for (int i = 0; i < 6; ++i) kinds += query->text(i) + " ";
    return kinds;
  });
  EXPECT_EQ(row, "integer real text null null 7 ");
}

TEST(Statement, ErrorsCarrySqliteMessage) {
  Database db = open_ok(":memory:");
  auto prepared = db.with([](Connection& conn) { return conn.prepare("SELEC nothing"); });
  ASSERT_FALSE(prepared);
  EXPECT_NE(prepared.error().find("syntax error"), std::string::npos) << prepared.error();
  auto bound = db.with([](Connection& conn) -> cv::status {
    auto query = conn.prepare("SELECT ?");
    // Two values for one placeholder: the second has no position to go to, and the error must
    // reach the caller.
    return query ? query->bind(1, 2) : cv::fail(query.error());
  });
  ASSERT_FALSE(bound);
  EXPECT_NE(bound.error().find("column index out of range"), std::string::npos) << bound.error();
}

TEST(Database, OpenFailureNamesThePath) {
  cv_test::TempDir dir;
  // SQLite creates a missing file but not a missing folder, so this path cannot be opened.
  auto path = (dir.path() / "missing-folder" / "service.db").string();
  auto db = Database::open(path, service_schemas);
  ASSERT_FALSE(db);
  EXPECT_NE(db.error().find(path), std::string::npos) << db.error();
  EXPECT_NE(db.error().find("unable to open"), std::string::npos) << db.error();
}

}  // namespace
}  // namespace cv::service
