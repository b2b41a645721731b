/*
 * Command-line arguments are turned into Options without starting a service. The parse helper lays
 * them over two recognisable default paths, so a test can tell a flag's value from a default, and
 * the other defaults come from Options itself. Refused input must give an error that quotes the
 * offending text, and the closing tests cover how the default seed and database paths are derived.
 */
#include "service/core/options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace cv::service {
namespace {

// The arguments begin with the first flag; no program name stands in front.
cv::result<Options> parse(std::vector<const char*> args) {
  Options defaults;
  defaults.db_path = "/default.db";
  defaults.seed_path = "/build/seed/relic_seed.json";
  return parse_options(args, defaults);
}

TEST(Options, DefaultsWhenNoFlagsAreGiven) {
  auto opts = parse({});
  ASSERT_TRUE(opts) << opts.error();
  EXPECT_EQ(opts->host, "127.0.0.1");
  EXPECT_EQ(opts->port, 5173);
  EXPECT_EQ(opts->db_path, "/default.db");
  EXPECT_EQ(opts->web_dir, "dist");
  EXPECT_EQ(opts->seed_path, "/build/seed/relic_seed.json");
  EXPECT_FALSE(opts->test_clock);
}

TEST(Options, ReadsEveryFlag) {
  // --test-clock takes no value and sits between two flags, which shows that it does not swallow
  // the one after it. Port 0 is a valid choice, by which the system picks a free port.
  auto opts = parse({"--listen", "127.0.0.1:0", "--db", ":memory:", "--test-clock", "--web", "/srv/app",
                     "--admin-password-file", "/run/secrets/admin", "--seed", "/srv/seed.json"});
  ASSERT_TRUE(opts) << opts.error();
  EXPECT_EQ(opts->host, "127.0.0.1");
  EXPECT_EQ(opts->port, 0);
  EXPECT_EQ(opts->db_path, ":memory:");
  EXPECT_EQ(opts->web_dir, "/srv/app");
  EXPECT_EQ(opts->admin_password_file, "/run/secrets/admin");
  EXPECT_EQ(opts->seed_path, "/srv/seed.json");
  EXPECT_TRUE(opts->test_clock);
}

TEST(Options, ListenTakesTheLastColonAsThePort) {
  // Splitting at the first colon would cut the IPv6 address apart. The last one gives "[::1]" and
  // 8080, and the brackets are then dropped from the host.
  auto opts = parse({"--listen", "[::1]:8080"});
  ASSERT_TRUE(opts) << opts.error();
  EXPECT_EQ(opts->host, "::1");
  EXPECT_EQ(opts->port, 8080);
}

TEST(Options, RejectsBadInputNamingIt) {
  // 65536 is one above the highest port. The rows also separate a flag with no value (--db) from
  // one with an empty value (--web).
  struct {
    std::vector<const char*> args;
    const char* mentions;
  } cases[] = {
      {{"--listen", "127.0.0.1"}, "127.0.0.1"},
      {{"--listen", "127.0.0.1:65536"}, "65536"},
      {{"--listen", "127.0.0.1:-1"}, "-1"},
      {{"--listen", "127.0.0.1:80x"}, "80x"},
      {{"--listen", ":80"}, ":80"},
      {{"--listen", "127.0.0.1:"}, "127.0.0.1:"},
      {{"--db"}, "--db"},
      {{"--web", ""}, "--web"},
      {{"--port", "1"}, "--port"},
      {{"extra"}, "extra"},
  };
  for (const auto& c : cases) {
    auto opts = parse(c.args);
    // This must stop the test, because there is no error to read when parsing succeeded.
    ASSERT_FALSE(opts) << c.mentions;
    EXPECT_NE(opts.error().find(c.mentions), std::string::npos) << opts.error();
  }
}

TEST(DefaultSeedPath, IsBesideTheProgram) {
  EXPECT_EQ(default_seed_path("/work/build/corvel-service"), "/work/build/seed/relic_seed.json");
}

TEST(DefaultDbPath, FollowsTheDataHomeConvention) {
  // Only an absolute first argument is used; when it is null, empty or relative, the path falls
  // back to .local/share under the home directory.
  EXPECT_EQ(default_db_path("/xdg", "/home/u"), "/xdg/com.corvel.lab/service.db");
  EXPECT_EQ(default_db_path(nullptr, "/home/u"), "/home/u/.local/share/com.corvel.lab/service.db");
  EXPECT_EQ(default_db_path("", "/home/u"), "/home/u/.local/share/com.corvel.lab/service.db");
  EXPECT_EQ(default_db_path("relative/dir", "/home/u"), "/home/u/.local/share/com.corvel.lab/service.db");
}

}  // namespace
}  // namespace cv::service
