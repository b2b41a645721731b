// The installer's latest release over real HTTP: the manifest and package of the release folder
// answered flat with the package's real size and digest, the package itself served, and
// nothing offered when the folder holds no sound release.
#include <gtest/gtest.h>

#include <string>

#include "running_app.hpp"
#include "service/core/secrets.hpp"
#include "tests/support/temp_dir.hpp"
#include "web_client.hpp"

namespace cv::service {
namespace {

using nlohmann::json;
using testing::body_of;
using testing::RunningApp;
using testing::WebClient;

// The length is passed explicitly because the fourth byte is NUL: built from the pointer alone,
// the string would stop after three bytes, and the size, digest and body checks would hardly test
// anything.
const std::string package = std::string("\x1f\x8b\x08\x00 not really a tarball \x00\xff", 27);

Options with_release(const cv_test::TempDir& dir) {
  Options opts = testing::api_only();
  opts.release_dir = dir.path();
  return opts;
}

TEST(Release, AnswersTheManifestFlatWithThePackagesSizeAndDigest) {
  cv_test::TempDir dir;
  dir.write("release.json", R"({"version": "2.1.0", "fileName": "corvel-lab-2.1.0.tar.gz"})");
  dir.write("corvel-lab-2.1.0.tar.gz", package);
  RunningApp app{with_release(dir)};
  WebClient visitor(app);
  auto res = visitor.get("/api/site/release");
  ASSERT_TRUE(res && res->status == 200) << (res ? res->body : "no answer");
  json release = body_of(res);
  EXPECT_EQ(release["version"], "2.1.0");
  EXPECT_EQ(release["latestUrl"], "/download/latest");
  EXPECT_EQ(release["fileName"], "corvel-lab-2.1.0.tar.gz");
  EXPECT_EQ(release["size"], package.size());
  EXPECT_EQ(release["sha256"], digest_hex(package));
  // The manifest written above has no publishing time, so the service must supply this field
  // itself. The test pins its format, not its value.
  EXPECT_TRUE(parse_iso_utc_millis(release["publishedAt"].get<std::string>()));

  auto file = visitor.get("/download/latest");
  ASSERT_TRUE(file && file->status == 200);
  EXPECT_EQ(file->body, package);
  EXPECT_EQ(file->get_header_value("Content-Disposition"), "attachment; filename=\"corvel-lab-2.1.0.tar.gz\"");

  // A rebuilt package is answered with its new digest.
  dir.write("corvel-lab-2.1.0.tar.gz", package + "more");
  // The same app is still running, and the file grew by four bytes under its old name. A digest
  // kept from the first request would fail here.
  EXPECT_EQ(body_of(visitor.get("/api/site/release"))["sha256"], digest_hex(package + "more"));
}

TEST(Release, OffersNothingWithoutASoundRelease) {
  struct Row {
    const char* why;
    std::string manifest;
    bool write_package;
  };
  const Row rows[] = {
      {"no manifest", "", true},
      {"no package", R"({"version": "2.1.0", "fileName": "corvel-lab.tar.gz"})", false},
      {"a package outside the folder", R"({"version": "2.1.0", "fileName": "../corvel-lab.tar.gz"})", true},
      {"a manifest without version", R"({"fileName": "corvel-lab.tar.gz"})", true},
      {"a broken manifest", R"({"version": )", true},
  };
  for (const auto& row : rows) {
    cv_test::TempDir dir;
    if (!row.manifest.empty()) dir.write("release.json", row.manifest);
    if (row.write_package) {
      dir.write("corvel-lab.tar.gz", package);
      // A real file waits at the path that "../corvel-lab.tar.gz" leads to, so that row's 404
      // comes from refusing the path and not from a missing file.
      dir.write("../corvel-lab.tar.gz", package);
    }
    RunningApp app{with_release(dir)};
    WebClient visitor(app);
    auto res = visitor.get("/api/site/release");
    // No answer counts as status 0, which fails the comparison without dereferencing an empty
    // result.
    EXPECT_EQ(res ? res->status : 0, 404) << row.why;
    auto file = visitor.get("/download/latest");
    EXPECT_EQ(file ? file->status : 0, 404) << row.why;
    // This copy lies beside the temporary folder, not in it, so it is removed by hand before the
    // next row. In the row that wrote no package, remove finds nothing and returns false.
    std::filesystem::remove(dir.path().parent_path() / "corvel-lab.tar.gz");
  }
}

}  // namespace
}  // namespace cv::service
