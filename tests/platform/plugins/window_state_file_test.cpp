/*
 * Tests the file that remembers window placement, with one record per window label in a single
 * JSON object. Saving and loading are checked as a pair, including on files whose content is
 * damaged: loading then reports no saved state, and the next save must still succeed. The
 * deny-list that exempts windows from tracking and the location of the file are checked
 * separately.
 */
#include "src/platform/plugins/window_state_file.hpp"

#include <gtest/gtest.h>

#include "tests/platform/scratch.hpp"

namespace fs = std::filesystem;
using cv_test::TempDir;

namespace {

TEST(WindowState, DenyListLeavesItsWindowsAlone) {
  const std::vector<std::string> untracked{"chat", "notify", "snip"};
  EXPECT_TRUE(cv::window_state_tracked("main", untracked));
  EXPECT_TRUE(cv::window_state_tracked("Chat", untracked));
  // An empty deny-list exempts nothing; above, "Chat" is tracked because labels match by exact
  // case.
  EXPECT_TRUE(cv::window_state_tracked("chat", {}));
  for (const char* label : {"chat", "notify", "snip"})
    EXPECT_FALSE(cv::window_state_tracked(label, untracked)) << label;
}

TEST(WindowState, FileLivesInTheAppConfigFolder) {
  EXPECT_EQ(cv::window_state_file("com.example.app"),
            fs::path(g_get_user_config_dir()) / "com.example.app" / ".window-state.json");
}

TEST(WindowState, SaveAndLoadRoundTripPerLabel) {
  TempDir dir;
  const fs::path file = dir.path() / "cfg" / ".window-state.json";
  EXPECT_EQ(cv::load_window_state(file, "main"), std::nullopt);
  // The two records differ in each number and hold opposite flags, so a mixed-up field or label
  // shows in the comparison. The negative x must survive as well.
  const cv::WindowState main{-40, 25, 1280, 800, true, false, false, true};
  const cv::WindowState other{1, 2, 3, 4, false, true, true, false};
  ASSERT_TRUE(cv::save_window_state(file, "main", main));
  ASSERT_TRUE(cv::save_window_state(file, "other", other));
  EXPECT_EQ(cv::load_window_state(file, "main"), main);
  EXPECT_EQ(cv::load_window_state(file, "other"), other);
  EXPECT_EQ(cv::load_window_state(file, "absent"), std::nullopt);
}

TEST(WindowState, DamagedFilesOrRecordsMeanNoSavedState) {
  // Holds a valid record except for x, so the rows that use it fail because of x alone. The value
  // 4294967296 is 2^32, one more than an unsigned 32-bit integer can hold.
  const std::string fields =
      R"("y":0,"width":800,"height":600,"maximized":false,"visible":true,"decorated":true,"fullscreen":false)";
  const std::string cases[] = {
      "",
      "{broken",
      "[]",
      R"({"main": 5})",
      R"({"main": {"x": 0}})",                           // fields missing
      R"({"main": {"x": "0", )" + fields + "}}",         // wrong type
      R"({"main": {"x": 1.5, )" + fields + "}}",         // not an integer
      R"({"main": {"x": 4294967296, )" + fields + "}}",  // out of range
      R"({"main": {"x": 0, "y":0,"width":800,"height":600,"maximized":0,"visible":true,"decorated":true,"fullscreen":false}})",
  };
  for (const auto& text : cases) {
    TempDir dir;
    const fs::path file = dir.path() / ".window-state.json";
    cv_test::write_text(file, text);
    EXPECT_EQ(cv::load_window_state(file, "main"), std::nullopt) << text;
    const cv::WindowState state{10, 20, 300, 200, false, true, true, false};
    ASSERT_TRUE(cv::save_window_state(file, "main", state)) << text;
    EXPECT_EQ(cv::load_window_state(file, "main"), state) << text;
  }
}

TEST(WindowState, SaveReportsAnUnwritableFolder) {
  TempDir dir;
  // With a regular file in the folder's place the save fails even for root, whom permission bits
  // would not stop.
  cv_test::write_text(dir.path() / "cfg", "a file where the folder belongs");
  EXPECT_FALSE(cv::save_window_state(dir.path() / "cfg" / ".window-state.json", "main", {}));
}

}  // namespace
