/*
 * Exercises the desktop autostart entry through real files below a scratch config folder. The
 * entry path is derived first, then enabling writes the file, and the on or off state is read back
 * from it. Text checks pin the lines a desktop needs, and the last test covers a folder that
 * cannot be created.
 */
#include "src/platform/plugins/autostart_entry.hpp"

#include <gtest/gtest.h>

#include "tests/platform/scratch.hpp"

namespace {

namespace fs = std::filesystem;

TEST(Autostart, ExecValueQuotesAndEscapesThePath) {
  // Two layers of escaping add up: a quote becomes \" inside the quoted argument, then the string
  // layer doubles the backslash, giving \\". A lone backslash therefore ends as four, while a line
  // end passes only the string layer and becomes \n.
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/corvel/corvel-lab", R"("/opt/corvel/corvel-lab")"},
      {"/home/a b/corvel-lab", R"("/home/a b/corvel-lab")"},
      {R"(/x/"q"/$HOME/`id`)", R"("/x/\\"q\\"/\\$HOME/\\`id\\`")"},
      {R"(/x\y)", R"("/x\\\\y")"},
      {"/100%/run", R"("/100%%/run")"},
      {"/a\nb", R"("/a\nb")"},
  };
  for (const auto& [path, value] : cases) EXPECT_EQ(cv::desktop_exec_value(path), value) << path;
}

TEST(Autostart, EnableWritesTheEntryAndDisableRemovesIt) {
  cv_test::TempDir config;
  const fs::path entry = config.path() / "autostart" / "com.example.app.desktop";
  EXPECT_EQ(cv::autostart_entry_file(config.path(), "com.example.app"), entry);
  EXPECT_FALSE(cv::autostart_enabled(entry));

  ASSERT_TRUE(cv::enable_autostart(entry, "/opt/corvel lab/corvel-lab", "示例").ok());
  EXPECT_TRUE(cv::autostart_enabled(entry));
  const std::string text = cv_test::read_text(entry);
  EXPECT_TRUE(text.starts_with("[Desktop Entry]\n")) << text;
  // The line ends on both sides make these searches match a whole line, not a part of a longer
  // one.
  EXPECT_NE(text.find("\nType=Application\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nName=示例\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nExec=\"/opt/corvel lab/corvel-lab\"\n"), std::string::npos) << text;

  ASSERT_TRUE(cv::disable_autostart(entry).ok());
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_FALSE(cv::autostart_enabled(entry));
  EXPECT_TRUE(cv::disable_autostart(entry).ok());  // already off
}

TEST(Autostart, AnEntryTheDesktopHidIsOff) {
  cv_test::TempDir config;
  const fs::path entry = cv::autostart_entry_file(config.path(), "com.example.app");
  ASSERT_TRUE(cv::enable_autostart(entry, "/opt/corvel-lab", "n").ok());
  // The entry text must end with a line end for this to become a key of its own. Enabling again
  // has to drop it, or the entry would stay off.
  cv_test::write_text(entry, cv_test::read_text(entry) + "Hidden=true\n");
  EXPECT_FALSE(cv::autostart_enabled(entry));
  ASSERT_TRUE(cv::enable_autostart(entry, "/opt/corvel-lab", "n").ok());
  EXPECT_TRUE(cv::autostart_enabled(entry));
}

TEST(Autostart, EnableReportsAnUnwritableFolder) {
  cv_test::TempDir config;
  // A plain file under the folder's name makes creating the folder fail even for root, whom
  // permission bits would not stop.
  cv_test::write_text(config.path() / "autostart", "a file where the folder belongs");
  EXPECT_FALSE(cv::enable_autostart(cv::autostart_entry_file(config.path(), "a"), "/opt/corvel-lab", "n").ok());
}

}  // namespace
