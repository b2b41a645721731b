/*
 * Checks how a request for an embedded asset is read: which origin is served, how the path is
 * decoded and matched to a stored key, and which media type the answer gets. Path lookups go
 * through resolve, which offers the resolver a small fixed set of keys in place of the real
 * assets. The other tests call their functions directly with tables of input and result.
 */
#include "src/platform/assets/asset_paths.hpp"

#include <gtest/gtest.h>

#include <set>

namespace cv {
namespace {

// The transparent comparator lets contains take a string_view without building a string.
const std::set<std::string, std::less<>> kStored{"/index.html",         "/boot.html",       "/build-stamp.json",
                                                 "/static/main-abc.js", "/docs/index.html", "/about.html"};

// The resolver learns what exists only through this callback, so the set above decides each
// outcome.
ResolvedAsset resolve(std::string_view path) {
  return resolve_asset_key(path, [](std::string_view key) { return kStored.contains(key); });
}

struct PathCase {
  std::string_view path;
  std::string_view key;
  // False when the tidied path itself names a stored key, true when another key had to be tried.
  // "/" counts as "/index.html" and is no fallback.
  bool fell_back;
};

class AssetPathTest : public testing::TestWithParam<PathCase> {};

// "/about" is found by adding .html and "/docs" by adding /index.html. "/team/ABC123" matches
// neither way and ends at the main page, as does "/Boot.html", because keys are case-sensitive.
TEST_P(AssetPathTest, ResolvesToStoredKey) {
  const auto& c = GetParam();
  const auto resolved = resolve(c.path);
  EXPECT_EQ(resolved.key, c.key) << c.path;
  EXPECT_EQ(resolved.fell_back, c.fell_back) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, AssetPathTest,
    testing::Values(PathCase{"/", "/index.html", false}, PathCase{"", "/index.html", false},
                    PathCase{"/index.html/", "/index.html", false}, PathCase{"/index", "/index.html", true},
                    PathCase{"/boot.html", "/boot.html", false}, PathCase{"/about", "/about.html", true},
                    PathCase{"/docs", "/docs/index.html", true}, PathCase{"/team/ABC123", "/index.html", true},
                    PathCase{"/Boot.html", "/index.html", true},
                    PathCase{"/static//main-abc.js", "/static/main-abc.js", false},
                    PathCase{"/static/main%2Dabc.js", "/static/main-abc.js", false},
                    PathCase{"/../../etc/passwd", "/index.html", true}));

// The three escapes %E9%9D%92 form one character, so UTF-8 can be judged only after all bytes are
// decoded. A lone FF byte becomes U+FFFD, while an incomplete or non-hex escape stays as typed.
TEST(PercentDecode, ReplacesInvalidUtf8AndKeepsBrokenEscapes) {
  EXPECT_EQ(percent_decode_path("/a%20b"), "/a b");
  EXPECT_EQ(percent_decode_path("/%E9%9D%92"), "/青");
  EXPECT_EQ(percent_decode_path("/%ff"), "/\xEF\xBF\xBD");
  EXPECT_EQ(percent_decode_path("/50%"), "/50%");
  EXPECT_EQ(percent_decode_path("/%zz"), "/%zz");
}

TEST(MediaType, FollowsContentForPngAndExtensionOtherwise) {
  // Just the eight-byte PNG signature and four filler bytes: the start is enough, and it outranks
  // the .bin extension below.
  const std::string png("\x89PNG\r\n\x1a\n....", 12);
  const struct {
    std::string_view key, content, type;
  } cases[] = {
      {"/favicon.png", png, "image/png"},
      {"/static/amber-x.bin", png, "image/png"},
      {"/static/main-abc.js", "let a", "text/javascript"},
      {"/static/main-abc.css", "a{}", "text/css"},
      {"/build-stamp.json", "{}", "application/json"},
      {"/index.html", "<!doctype html>", "text/html"},
  };
  for (const auto& c : cases) EXPECT_EQ(media_type_for(c.key, c.content), c.type) << c.key;
}

// The host is compared without regard to case, but as a whole: a port, a user name or a longer
// host name is refused. The form without two slashes has no host at all.
TEST(AssetOrigin, OnlyTheEmbeddedHostIsServed) {
  const std::pair<std::string_view, bool> cases[] = {
      {"app://localhost/", true},          {"app://localhost/static/main-abc.js?v=1", true},
      {"app://LocalHost/boot.html", true}, {"app://other/", false},
      {"app://localhost.evil/", false},    {"app://localhost:8080/", false},
      {"app://user@localhost/", false},    {"app:localhost/index.html", false},
      {"http://localhost/", false},        {"app://127.0.0.1/", false},
  };
  for (const auto& [url, served] : cases) EXPECT_EQ(on_local_origin(url), served) << url;
}

}  // namespace
}  // namespace cv
