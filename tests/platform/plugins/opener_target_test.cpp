/*
 * Checks how an item's path becomes the file URI of the folder that holds it. The fixture builds a
 * scratch tree with a log folder, an HTML file and symbolic links to both, and the tests compare
 * results with URIs made from the canonical root. The item itself may be missing, but its parent
 * must be a real folder, and refusals are matched by their exact error text.
 */
#include "src/platform/plugins/opener_target.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include "src/platform/handles.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

class OpenerReveal : public ::testing::Test {
 protected:
  OpenerReveal() {
    dir_.write("logs/corvel.log", "x");
    dir_.write("a b/c", "x");
    dir_.write("payload.html", "<script></script>");
    fs::create_symlink(dir_.path() / "payload.html", dir_.path() / "to-file");
    fs::create_symlink(dir_.path() / "logs", dir_.path() / "to-logs");
  }
  std::string uri_of(const fs::path& relative) const {
    // Appending an empty path would add a trailing slash, and the expected URI would then end in
    // one.
    const fs::path path = relative.empty() ? root() : root() / relative;
    return cv::take_string(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  }
  // Links are resolved because the results are too: to-logs/corvel.log must give the URI of logs.
  fs::path root() const { return fs::canonical(dir_.path()); }

  cv_test::TempDir dir_;
};

TEST_F(OpenerReveal, ShowsTheFolderThatHoldsTheItem) {
  const std::pair<std::string, std::string> cases[] = {
      {"logs", ""},
      {"logs/", ""},
      {"logs/corvel.log", "logs"},
      {"logs/not-yet-written.log", "logs"},
      {"a b/c", "a b"},
      {"to-logs/corvel.log", "logs"},
  };
  for (const auto& [item, folder] : cases) {
    const auto uri = cv::containing_folder_uri((root() / item).string());
    ASSERT_TRUE(uri.ok()) << item << ": " << uri.error();
    EXPECT_EQ(*uri, uri_of(folder)) << item;
  }
  EXPECT_EQ(*cv::containing_folder_uri("/top-level-item"), "file:///");
  EXPECT_EQ(*cv::containing_folder_uri("/"), "file:///");
}

TEST_F(OpenerReveal, RefusesAnythingButAnExistingFolder) {
  // Below a file, the "containing folder" would be the file itself, opened with its
  // default program.
  for (const char* item : {"payload.html/x", "to-file/x", "missing/x"}) {
    const auto uri = cv::containing_folder_uri((root() / item).string());
    ASSERT_FALSE(uri.ok()) << item;
    // The message names the parent as it was given, so to-file/x reports to-file and not
    // payload.html.
    EXPECT_EQ(uri.error(), "not a folder: " + (root() / item).parent_path().string()) << item;
  }
}

TEST(OpenerRevealPath, RefusesARelativePath) {
  const auto folder = cv::containing_folder_uri("logs/corvel.log");
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.error(), "path must be absolute: logs/corvel.log");
}

}  // namespace
