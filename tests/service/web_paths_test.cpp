/*
 * Checks how request paths are judged and turned into files of the web folder. A table first tries
 * the check on the path's text alone, with no disk involved. A fixture then builds a small folder
 * with links that stay inside and links that leave it, and resolves paths against its canonical
 * root. The last tests cover the cache header chosen for a path and the sorting into API and
 * static paths, which need only the text.
 */
#include "service/core/web_paths.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace cv::service {
namespace {

namespace fs = std::filesystem;

struct PathCase {
  std::string_view path;
  bool safe;
};

// GoogleTest finds this by the argument's namespace and uses it to show the parameter.
// PrintToString escapes the path, so its zero byte stays visible.
void PrintTo(const PathCase& c, std::ostream* out) {
  *out << (c.safe ? "safe " : "unsafe ") << ::testing::PrintToString(std::string(c.path));
}

class SafeWebPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(SafeWebPath, RejectsEverythingThatCouldClimbOut) {
  EXPECT_EQ(is_safe_web_path(GetParam().path), GetParam().safe) << GetParam().path;
}

using namespace std::string_view_literals;
// Only a whole ".." segment is refused, so "/a/.../b" and "/..a/b.." pass. The sv suffix keeps the
// text after the zero byte; a plain literal would stop there and test just "/x.js".
INSTANTIATE_TEST_SUITE_P(Table, SafeWebPath,
                         ::testing::Values(PathCase{"/", true}, PathCase{"/static/x.js", true},
                                           PathCase{"/team/ABC123", true}, PathCase{"/a/.../b", true},
                                           PathCase{"/..a/b..", true}, PathCase{"/./x", true}, PathCase{"", false},
                                           PathCase{"static/x.js", false}, PathCase{"/..", false},
                                           PathCase{"/static/../x", false}, PathCase{"/static/..", false},
                                           PathCase{"/a//../b", false}, PathCase{"/static\\..\\x", false},
                                           PathCase{"/x.js\0.png"sv, false}));

class WebFolder : public ::testing::Test {
 protected:
  // Link targets are read from the link's own folder: escape.js in web/static climbs two levels to
  // secret.txt beside web, and up leads to the folder that holds web. The root is taken last
  // because web must exist by then.
  void SetUp() override {
    dir.write("web/index.html", "<p>app</p>");
    dir.write("web/static/x.js", "export {}");
    dir.write("secret.txt", "top secret");
    fs::create_symlink("../../secret.txt", dir.path() / "web/static/escape.js");
    fs::create_symlink("x.js", dir.path() / "web/static/alias.js");
    fs::create_directory_symlink("..", dir.path() / "web/up");
    root = *canonical_web_root(dir.path() / "web");
  }

  cv_test::TempDir dir;
  fs::path root;
};

TEST_F(WebFolder, ResolvesFilesInsideOnly) {
  // "/static/escape.js" and "/up/secret.txt" hold no ".." at all, so their text gives nothing
  // away; only following the links shows that they leave the folder.
  struct {
    std::string_view path;
    std::optional<std::string_view> file;  // relative to the web folder
  } cases[] = {
      {"/index.html", "index.html"},       {"/static/x.js", "static/x.js"},
      {"/static/alias.js", "static/x.js"},  // a link that stays inside is fine
      {"/static/escape.js", std::nullopt},  // a link that leaves is not
      {"/up/secret.txt", std::nullopt},    {"/static/../../secret.txt", std::nullopt},
      {"/static", std::nullopt},  // folders are not files
      {"/static/", std::nullopt},          {"/", std::nullopt},
      {"/missing.js", std::nullopt},
  };
  for (const auto& c : cases) {
    auto found = resolve_web_file(root, c.path);
    if (c.file) {
      // For alias.js the answer is the path of x.js, the link's target, not of the link. Expected
      // paths start from the canonical root because the temporary folder may itself lie behind a
      // link.
      EXPECT_EQ(found, root / *c.file) << c.path;
    } else {
      EXPECT_EQ(found, std::nullopt) << c.path;
    }
  }
}

TEST_F(WebFolder, RootIgnoresTrailingSlashAndNeedsAFolder) {
  // Both spellings must give the same root, since resolved files are compared with paths built on
  // it.
  EXPECT_EQ(canonical_web_root(dir.path() / "web/"), root);
  EXPECT_EQ(canonical_web_root(dir.path() / "web/static/x.js"), std::nullopt);
  EXPECT_EQ(canonical_web_root(dir.path() / "absent"), std::nullopt);
}

TEST(CacheControl, BundlesForeverStampNeverPagesRevalidate) {
  // 31536000 seconds is 365 days. "/staticky.js" shares its first letters with "/static/" but is
  // not under it, so it gets the header of an ordinary page.
  struct {
    std::string_view path, header;
  } cases[] = {
      {"/static/index-3f2a.js", "public, max-age=31536000, immutable"},
      {"/build-stamp.json", "no-store"},
      {"/index.html", "no-cache"},
      {"/chat.html", "no-cache"},
      {"/favicon.png", "no-cache"},
      {"/staticky.js", "no-cache"},
  };
  for (const auto& c : cases) EXPECT_EQ(cache_control_for(c.path), c.header) << c.path;
}

TEST(PathKinds, MatchWholeSegments) {
  EXPECT_TRUE(is_api_path("/api"));
  EXPECT_TRUE(is_api_path("/api/health"));
  // A shared beginning is not enough: "/apis" is a different first segment, and in "/team/api" the
  // segment is not the first.
  EXPECT_FALSE(is_api_path("/apis"));
  EXPECT_FALSE(is_api_path("/team/api"));
  EXPECT_TRUE(is_static_path("/static/x.js"));
  EXPECT_FALSE(is_static_path("/staticky.js"));
}

}  // namespace
}  // namespace cv::service
