// The service program itself: start-up line, request log, clean stop and a database that
// outlives restarts.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <fstream>
#include <iterator>

#include "child_service.hpp"
#include "service/core/database.hpp"
#include "service_schema.hpp"
#include "tests/support/temp_dir.hpp"

namespace cv::service {
namespace {

using testing::ChildService;

class Program : public ::testing::Test {
 protected:
  void SetUp() override { dir.write("web/index.html", "<title>index</title>"); }

  std::vector<std::string> args(const std::string& db) const {
    return {"--listen", "127.0.0.1:0", "--db", db, "--web", (dir.path() / "web").string()};
  }
  std::string log() const {
    std::ifstream in(dir.path() / "stderr.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static int health_status(const ChildService& svc) {
    httplib::Client cli("127.0.0.1", svc.port());
    auto res = cli.Get("/api/health");
    return res ? res->status : 0;
  }

  cv_test::TempDir dir;
};

class StopSignal : public Program, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignal, AnnouncesServesLogsAndExitsCleanly) {
  ChildService svc(args(":memory:"), dir.path() / "stderr.log");
  ASSERT_TRUE(svc.origin().starts_with("http://127.0.0.1:")) << svc.origin() << "\n" << log();
  EXPECT_GT(svc.port(), 0);
  EXPECT_EQ(health_status(svc), 200);
  httplib::Client cli("127.0.0.1", svc.port());
  cli.Get("/api/nope?token=hidden");
  EXPECT_EQ(svc.stop(GetParam()), 0) << log();
  std::string text = log();
  EXPECT_NE(text.find("GET /api/health 200 "), std::string::npos) << text;
  EXPECT_NE(text.find("GET /api/nope 404 "), std::string::npos) << text;
  EXPECT_EQ(text.find("hidden"), std::string::npos) << "query strings stay out of the log";
  EXPECT_NE(text.find("outbox: no mail server here"), std::string::npos) << "start-up says where mail goes";
}

INSTANTIATE_TEST_SUITE_P(IntAndTerm, StopSignal, ::testing::Values(SIGINT, SIGTERM));

std::int64_t migrations_recorded(Database& db) {
  return db.with([](Connection& conn) -> std::int64_t {
    auto query = conn.prepare("SELECT count(*) FROM schema_version");
    return query && query->step() ? query->int64(0) : -1;
  });
}

class Restart : public Program, public ::testing::WithParamInterface<int> {};

TEST_P(Restart, KeepsDataAndDoesNotRerunMigrations) {
  auto db_path = (dir.path() / "data" / "service.db").string();  // its folder does not exist yet
  {
    ChildService first(args(db_path), dir.path() / "stderr.log");
    ASSERT_FALSE(first.origin().empty()) << log();
    EXPECT_EQ(health_status(first), 200);
    first.stop(GetParam());  // a crash must not lose the committed schema either
  }
  {
    auto db = Database::open(db_path, all_schemas());
    ASSERT_TRUE(db) << db.error();
    EXPECT_EQ(migrations_recorded(*db), testing::service_step_count());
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
    return query && query->bind("smtpHost") && query->step() ? query->text(0) : "";
  });
  EXPECT_EQ(value, "mail.example");
}

INSTANTIATE_TEST_SUITE_P(CleanStopAndKill, Restart, ::testing::Values(SIGTERM, SIGKILL));

// Two services on one address would each take part of its connections, so players would be
// signed out at random: the second start fails at once instead, saying why.
TEST_F(Program, ASecondServiceOnAPortInUseFailsAtOnce) {
  ChildService first(args(":memory:"), dir.path() / "first.log");
  ASSERT_FALSE(first.origin().empty()) << log();
  std::string port = std::to_string(first.port());
  ChildService second({"--listen", "127.0.0.1:" + port, "--db", ":memory:"}, dir.path() / "stderr.log");
  EXPECT_TRUE(second.origin().empty()) << "the second service announced " << second.origin();
  EXPECT_EQ(second.stop(SIGTERM), std::optional<int>(1)) << log();
  EXPECT_NE(log().find("cannot listen on 127.0.0.1:" + port + ": address in use"), std::string::npos) << log();
  // Every connection still reaches the first one.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(health_status(first), 200);
  EXPECT_EQ(first.stop(SIGTERM), 0);
}

TEST_F(Program, RefusesBadFlagsWithUsage) {
  ChildService svc({"--listen", "nowhere"}, dir.path() / "stderr.log");
  EXPECT_TRUE(svc.origin().empty());
  EXPECT_EQ(svc.stop(SIGTERM), std::optional<int>(2)) << "bad flags exit with 2";
  EXPECT_NE(log().find("usage: corvel-service"), std::string::npos) << log();
}

}  // namespace
}  // namespace cv::service
