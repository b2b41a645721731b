// The service program itself: start-up line, request log, clean stop (also with many
// connections open) and a database that outlives restarts.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>

#include "child_service.hpp"
#include "raw_connections.hpp"
#include "service/account/feature.hpp"
#include "service/core/database.hpp"
#include "service_schema.hpp"
#include "tests/support/sse_reader.hpp"
#include "tests/support/temp_dir.hpp"

namespace cv::service {
namespace {

using testing::ChildService;

// Runs the built program as a child process and judges it from outside: by the address it
// announces, its answers, its standard error and its exit status. Each test gets a temporary
// folder for the web files, logs and database, and starts its service on a free port. The tests
// then stop the child by a signal and check the exit code or what is left on disk. Between two
// runs the restart test opens the database itself, to compare the schema and leave a row behind.
class Program : public ::testing::Test {
 protected:
  void SetUp() override { dir.write("web/index.html", "<title>index</title>"); }

  // Port 0 lets the system pick a free port, so tests can run side by side; the real one is read
  // from the announced address.
  std::vector<std::string> args(const std::string& db) const {
    return {"--listen", "127.0.0.1:0", "--db", db, "--web", (dir.path() / "web").string()};
  }
  // Reads the file afresh on each call, so text taken before the stop would lack what the service
  // writes while it ends.
  std::string log() const {
    std::ifstream in(dir.path() / "stderr.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Returns 0 when no answer came, which is no HTTP status and so fails any comparison with 200.
  static int health_status(const ChildService& svc) {
    httplib::Client cli("127.0.0.1", svc.port());
    auto res = cli.Get("/api/health");
    return res ? res->status : 0;
  }

  cv_test::TempDir dir;
};

// The parameter is the signal used to stop the service.
class StopSignal : public Program, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignal, AnnouncesServesLogsAndExitsCleanly) {
  ChildService svc(args(":memory:"), dir.path() / "stderr.log");
  ASSERT_TRUE(svc.origin().starts_with("http://127.0.0.1:")) << svc.origin() << "\n" << log();
  EXPECT_GT(svc.port(), 0);
  EXPECT_EQ(health_status(svc), 200);
  httplib::Client cli("127.0.0.1", svc.port());
  // The query holds a word found nowhere else in the request, so finding it in the log would prove
  // that the query string was written there.
  cli.Get("/api/nope?token=hidden");
  // The log is read after the child has ended, when its output is complete.
  EXPECT_EQ(svc.stop(GetParam()), 0) << log();
  std::string text = log();
  EXPECT_NE(text.find("GET /api/health 200 "), std::string::npos) << text;
  EXPECT_NE(text.find("GET /api/nope 404 "), std::string::npos) << text;
  EXPECT_EQ(text.find("hidden"), std::string::npos) << "query strings stay out of the log";
  EXPECT_NE(text.find("outbox: no mail server here"), std::string::npos) << "start-up says where mail goes";
}

INSTANTIATE_TEST_SUITE_P(IntAndTerm, StopSignal, ::testing::Values(SIGINT, SIGTERM));

// Gives -1 when the table cannot be read, so an error cannot pass for a count of steps.
std::int64_t migrations_recorded(Database& db) {
  return db.with([](Connection& conn) -> std::int64_t {
    auto query = conn.prepare("SELECT count(*) FROM schema_version");
    return query && query->step() ? query->int64(0) : -1;
  });
}

// The parameter is the signal that ends the first run.
class Restart : public Program, public ::testing::WithParamInterface<int> {};

// Three openings of one database file: a first service creates it, the test checks it and adds a
// row, and a second service starts on it. The number of recorded migrations must be the same
// before and after the second start.
TEST_P(Restart, KeepsDataAndDoesNotRerunMigrations) {
  auto db_path = (dir.path() / "data" / "service.db").string();  // its folder does not exist yet
  {
    ChildService first(args(db_path), dir.path() / "stderr.log");
    ASSERT_FALSE(first.origin().empty()) << log();
    EXPECT_EQ(health_status(first), 200);
    // The exit status is not checked here, because SIGKILL cannot be caught and a killed process
    // has none to give.
    first.stop(GetParam());  // a crash must not lose the committed schema either
  }
  {
    auto db = Database::open(db_path, all_schemas());
    ASSERT_TRUE(db) << db.error();
    EXPECT_EQ(migrations_recorded(*db), testing::service_step_count());
    // This row is the witness: it has to be there after the second service has come and gone. The
    // block then closes the database before that service opens it.
    ASSERT_TRUE(db->with([](Connection& conn) {
      return conn.exec("INSERT INTO settings (key, value) VALUES (?, ?)", "smtpHost", "mail.example");
    }));
  }
  {
    ChildService second(args(db_path), dir.path() / "stderr.log");
    ASSERT_FALSE(second.origin().empty()) << "a second start failed, e.g. a migration ran again:\n" << log();
    EXPECT_EQ(health_status(second), 200);
    EXPECT_EQ(second.stop(SIGTERM), 0) << log();
  }
  auto db = Database::open(db_path, all_schemas());
  ASSERT_TRUE(db) << db.error();
  EXPECT_EQ(migrations_recorded(*db), testing::service_step_count());
  auto value = db->with([](Connection& conn) -> std::string {
    auto query = conn.prepare("SELECT value FROM settings WHERE key = ?");
    // A missing row or a failed query gives an empty string, which differs from the expected
    // value.
    return query && query->bind("smtpHost") && query->step() ? query->text(0) : "";
  });
  EXPECT_EQ(value, "mail.example");
}

// SIGTERM lets the service shut down in order; SIGKILL ends it with no chance to clean up,
// standing in for a crash.
INSTANTIATE_TEST_SUITE_P(CleanStopAndKill, Restart, ::testing::Values(SIGTERM, SIGKILL));

// Two services on one address would each take part of its connections, so players would be
// signed out at random: the second start fails at once instead, saying why.
TEST_F(Program, ASecondServiceOnAPortInUseFailsAtOnce) {
  // The first service has its own log file, so log() later returns just what the second one wrote.
  ChildService first(args(":memory:"), dir.path() / "first.log");
  ASSERT_FALSE(first.origin().empty()) << log();
  std::string port = std::to_string(first.port());
  ChildService second({"--listen", "127.0.0.1:" + port, "--db", ":memory:"}, dir.path() / "stderr.log");
  EXPECT_TRUE(second.origin().empty()) << "the second service announced " << second.origin();
  // The second process has already ended by itself; stop then yields its exit status, 1, as
  // distinct from the 2 given for bad flags.
  EXPECT_EQ(second.stop(SIGTERM), std::optional<int>(1)) << log();
  EXPECT_NE(log().find("cannot listen on 127.0.0.1:" + port + ": address in use"), std::string::npos) << log();
  // Every connection still reaches the first one.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(health_status(first), 200);
  EXPECT_EQ(first.stop(SIGTERM), 0);
}

// A stop ends the streams first and closes every connection, idle, mid-head or streaming,
// within the time a service manager allows before it kills.
TEST_F(Program, StopsCleanlyWithHundredsOfConnectionsAndAStreamOpen) {
  const std::string password = "Adm1n-pass";
  auto password_file = dir.write("admin-password", password);
  // An in-memory database is enough, since nothing here has to outlive the process.
  auto arguments = args(":memory:");
  arguments.insert(arguments.end(), {"--admin-password-file", password_file.string()});
  ChildService svc(arguments, dir.path() / "stderr.log");
  ASSERT_FALSE(svc.origin().empty()) << log();
  httplib::Client cli("127.0.0.1", svc.port());
  cli.set_read_timeout(std::chrono::seconds(60));
  auto signed_in =
      cli.Post("/api/auth/login", nlohmann::json{{"email", account::seeded_admin_email}, {"password", password}}.dump(),
               "application/json");
  ASSERT_TRUE(signed_in && signed_in->status == 200) << log();
  std::smatch token;
  std::string cookie = signed_in->get_header_value("Set-Cookie");
  // Takes the token from between "cv_session=" and the first semicolon: "cv_session=abc; Path=/"
  // gives "abc". The attributes after it must not be sent back.
  ASSERT_TRUE(std::regex_search(cookie, token, std::regex("^cv_session=([^;]+);")));
  httplib::Headers session{{"Cookie", "cv_session=" + token[1].str()}};
  auto room = cli.Post("/api/team/rooms", session,
                       R"({"name":"停机","kind":"starchart","era":"古纪","isPublic":true,"lockJoin":false})",
                       "application/json");
  ASSERT_TRUE(room && room->status == 200) << (room ? room->body : log());
  std::string code = nlohmann::json::parse(room->body)["room"]["code"];
  cv_test::SseClient events(svc.port(), "/api/team/rooms/" + code + "/events", token[1].str());
  // Waiting for the first state event makes sure the stream is really running before the stop;
  // otherwise the test might end a connection still being set up.
  ASSERT_TRUE(events.next_of("state"));

  // Keeps the sockets open until the test ends, so the service has to close its side itself.
  testing::Sockets held;
  // Each round adds two connections, 400 in all: one that has had a full answer and now idles, and
  // one that has sent just the beginning of a request head. They come from two loopback addresses,
  // 200 from each.
  for (int i = 0; i < 200; ++i) {
    held.fds.push_back(testing::connect_from("127.0.0.1", svc.port()));
    ASSERT_EQ(testing::health_on(held.fds.back(), svc.port()), 200) << i;
    held.fds.push_back(testing::connect_from("127.0.0.2", svc.port()));
    ASSERT_TRUE(testing::start_head(held.fds.back(), svc.port())) << i;
  }
  EXPECT_EQ(svc.stop(SIGTERM), 0) << log();
  // The client must also see the stream end, so a clean exit code alone is not enough.
  EXPECT_TRUE(events.ends_within(std::chrono::seconds(1)));
}

// The bad address is found before anything is served: no origin is announced, and the usage text
// goes to standard error.
TEST_F(Program, RefusesBadFlagsWithUsage) {
  ChildService svc({"--listen", "nowhere"}, dir.path() / "stderr.log");
  EXPECT_TRUE(svc.origin().empty());
  EXPECT_EQ(svc.stop(SIGTERM), std::optional<int>(2)) << "bad flags exit with 2";
  EXPECT_NE(log().find("usage: corvel-service"), std::string::npos) << log();
}

}  // namespace
}  // namespace cv::service
