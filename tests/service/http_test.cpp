// The service over real HTTP on loopback: health, the web app folder, error answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "running_app.hpp"
#include "src/common/script_hashes.hpp"
#include "tests/support/temp_dir.hpp"

namespace cv::service {
namespace {

namespace fs = std::filesystem;
using testing::RunningApp;

// The fallback tests compare whole bodies with this text, so it has to differ from every other
// page written to the folder.
constexpr std::string_view index_page = "<!doctype html><title>app index</title>";
// The traversal table searches response bodies for this marker, so the text must not appear in a
// file that may legitimately be served.
constexpr std::string_view secret = "SECRET-OUTSIDE-THE-WEB-FOLDER";
// Used twice: written between script tags in boot.html and hashed for the expected policy. A
// policy hash covers the exact text between the tags, so both uses must stay byte for byte the
// same.
constexpr std::string_view boot_script = "document.title = 'booted'";

// GoogleTest runs the suite set-up once per test suite, so Service, HealthAnswer and Traversal
// each get a new folder and app, shared by the tests inside that suite. Tests here must therefore
// leave the folder and the database as they found them; one that has to break something starts its
// own app.
class Service : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new cv_test::TempDir;
    dir->write("web/index.html", index_page);
    dir->write("web/chat.html", "<!doctype html><title>chat</title>");
    dir->write("web/boot.html", "<!doctype html><script>" + std::string(boot_script) + "</script>");
    dir->write("web/static/x.js", "export const x = 1;\n");
    dir->write("web/build-stamp.json", R"({"v":"abc","t":1})");
    dir->write("secret.txt", secret);
    // A relative link target is resolved from the link's own directory: web/static needs two steps
    // up to reach secret.txt, while web/leak below needs one.
    fs::create_symlink("../../secret.txt", dir->path() / "web/static/escape.js");
    fs::create_symlink("../secret.txt", dir->path() / "web/leak");
    Options opts;
    opts.db_path = ":memory:";
    opts.web_dir = dir->path() / "web";
    // Started last, so the pages and links are already on disk when the app gets the folder.
    service = new RunningApp(opts);
  }
  // The app goes first because its web_dir lies inside the folder that the second delete gives up.
  // The pointers are not reset; the next suite's set-up assigns both again.
  static void TearDownTestSuite() {
    delete service;
    delete dir;
  }

  static httplib::Result get(const std::string& path) { return service->client().Get(path); }

  static cv_test::TempDir* dir;
  static RunningApp* service;
};
cv_test::TempDir* Service::dir = nullptr;
RunningApp* Service::service = nullptr;

class HealthAnswer : public Service, public ::testing::WithParamInterface<const char*> {};

// The body is compared as parsed JSON, so spacing is free but an extra key would fail.
TEST_P(HealthAnswer, IsOkJson) {
  auto res = get(GetParam());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(nlohmann::json::parse(res->body), nlohmann::json({{"ok", true}}));
}

INSTANTIATE_TEST_SUITE_P(BothPaths, HealthAnswer, ::testing::Values("/api/health", "/healthz"));

// Runs on an app of its own, since dropping a table would spoil the shared one for the tests that
// follow.
TEST(Health, IsNotOkWhenTheDatabaseFailsARead) {
  RunningApp app(testing::api_only());
  // The 200 before the drop shows that the later 500 comes from the lost table and not from a
  // broken start.
  ASSERT_EQ(app.client().Get("/api/health")->status, 200);
  ASSERT_TRUE(app.database().with([](Connection& conn) { return conn.exec("DROP TABLE schema_version"); }));
  auto res = app.client().Get("/api/health");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  EXPECT_EQ(nlohmann::json::parse(res->body)["code"], "INTERNAL");
}

TEST_F(Service, PageRoutesFallBackToIndex) {
  // /missing.png shows that a file extension does not stop the fallback; a missing name under
  // /static gets a 404 instead.
  for (const char* path : {"/", "/team/ABC123", "/team?create=1", "/missing.png"}) {
    auto res = get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200) << path;
    EXPECT_EQ(res->body, index_page) << path;
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8") << path;
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache") << path;
  }
}

TEST_F(Service, ServesOtherPagesAsThemselves) {
  auto res = get("/chat.html");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "<!doctype html><title>chat</title>");
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache");
}

// The thin shell runs these pages with the stored copy's grants, so they carry its policy.
TEST_F(Service, PagesCarryAPolicyAdmittingOnlyOwnScriptsAndTheirOwnInlineOnes) {
  const std::string boot_hash = sha256_source(boot_script);
  const struct {
    const char* path;
    bool boot_hash_admitted;
  } pages[] = {{"/", false}, {"/team/ABC123", false}, {"/chat.html", false}, {"/boot.html", true}};
  // Expected script-src for /boot.html is 'self', a blank, the hash and a semicolon; for the other
  // pages it is 'self' and the semicolon directly.
  for (const auto& page : pages) {
    auto res = get(page.path);
    ASSERT_TRUE(res) << page.path;
    const std::string policy = res->get_header_value("Content-Security-Policy");
    // The closing semicolon makes the search strict: a page without inline scripts fails if any
    // further source follows 'self'.
    const std::string script_src = "script-src 'self'" + (page.boot_hash_admitted ? " " + boot_hash : "") + ";";
    EXPECT_NE(policy.find(script_src), std::string::npos) << page.path << ": " << policy;
    EXPECT_NE(policy.find("frame-ancestors 'none'"), std::string::npos) << page.path << ": " << policy;
    EXPECT_NE(policy.find("default-src 'self';"), std::string::npos) << page.path << ": " << policy;
    EXPECT_NE(policy.find("object-src 'none';"), std::string::npos) << page.path << ": " << policy;
  }
  // Answers that are not pages must come without the header.
  for (const char* path : {"/build-stamp.json", "/static/x.js", "/api/health"}) {
    auto res = get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_FALSE(res->has_header("Content-Security-Policy")) << path;
  }
}

TEST_F(Service, StaticModulesAreImmutableJavascript) {
  auto res = get("/static/x.js");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "export const x = 1;\n");
  // Compared by prefix so that a charset may follow the type.
  EXPECT_TRUE(res->get_header_value("Content-Type").starts_with("text/javascript"))
      << res->get_header_value("Content-Type");
  // 31536000 seconds are 365 days. Such a lifetime suits files whose content does not change under
  // the same URL.
  EXPECT_EQ(res->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
}

TEST_F(Service, BuildStampIsNeverCached) {
  auto res = get("/build-stamp.json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(nlohmann::json::parse(res->body)["v"], "abc");
}

// The error is JSON rather than the index page, so a module import cannot receive HTML with a 200.
TEST_F(Service, MissingStaticFileIsNotFound) {
  auto res = get("/static/gone-1234.js");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  EXPECT_EQ(nlohmann::json::parse(res->body)["code"], "NOT_FOUND");
}

TEST_F(Service, UnknownApiIsJsonNotFound) {
  auto cli = service->client();
  // The requests run in order while this array is built, and the checks come afterwards, so a
  // failed check does not keep the later requests from being sent.
  struct {
    const char* method;
    httplib::Result res;
  } answers[] = {
      {"GET", cli.Get("/api/nope")},
      {"GET", cli.Get("/api")},
      {"POST", cli.Post("/api/nope", "{}", "application/json")},
      {"DELETE", cli.Delete("/api/health")},
  };
  // DELETE on /api/health is the odd row: the path exists for GET, yet another method gets the
  // same 404 as an unknown path, not a 405.
  for (auto& answer : answers) {
    ASSERT_TRUE(answer.res) << answer.method;
    EXPECT_EQ(answer.res->status, 404) << answer.method;
    EXPECT_EQ(answer.res->get_header_value("Content-Type"), "application/json") << answer.method;
    auto body = nlohmann::json::parse(answer.res->body);
    EXPECT_EQ(body["code"], "NOT_FOUND") << answer.method;
    EXPECT_TRUE(body["error"].is_string() && !body["error"].get<std::string>().empty()) << answer.method;
  }
}

struct TraversalCase {
  const char* target;  // sent as is
  int status;
};

// GoogleTest finds this by argument lookup, so it must stay in the struct's namespace. Without it
// a failing case would be printed as raw bytes.
void PrintTo(const TraversalCase& c, std::ostream* out) {
  *out << c.target << " -> " << c.status;
}

class Traversal : public Service, public ::testing::WithParamInterface<TraversalCase> {};

TEST_P(Traversal, NeverLeavesTheWebFolder) {
  auto cli = service->client();
  // Turns off the client's own encoding, so dots, escapes and backslashes reach the server as the
  // table spells them.
  cli.set_url_encode(false);
  auto res = cli.Get(GetParam().target);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, GetParam().status);
  // Checked whatever the status, which is what gives the 200 for /leak its meaning: the answer
  // must not hold the link target's text.
  EXPECT_EQ(res->body.find(secret), std::string::npos);
  EXPECT_EQ(res->body.find("root:"), std::string::npos);
}

// The rows cover plain, percent-encoded and backslash forms of climbing out. In
// /static/x.js%00.png the part before the null byte names an existing file, so cutting the name
// there would give 200 instead of the expected 400.
INSTANTIATE_TEST_SUITE_P(
    Table, Traversal,
    ::testing::Values(TraversalCase{"/static/../../etc/passwd", 400}, TraversalCase{"/../secret.txt", 400},
                      TraversalCase{"/static/../../secret.txt", 400},
                      TraversalCase{"/static/%2e%2e/%2e%2e/secret.txt", 400},
                      TraversalCase{"/static/..%2f..%2fsecret.txt", 400}, TraversalCase{"/%2E%2E%2Fsecret.txt", 400},
                      TraversalCase{"/static/%2e%2e%5c%2e%2e%5csecret.txt", 400},
                      TraversalCase{"/static\\..\\..\\secret.txt", 400}, TraversalCase{"/static/x.js%00.png", 400},
                      TraversalCase{"/%00", 400},
                      // decoded once only, so this names a file called "%2e%2e%2fsecret.txt"
                      TraversalCase{"/static/%252e%252e%252fsecret.txt", 404}, TraversalCase{"/static/escape.js", 404},
                      TraversalCase{"/leak", 200}));  // a page route: index.html, not the link's target

}  // namespace
}  // namespace cv::service
