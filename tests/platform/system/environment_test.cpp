#include "src/platform/system/environment.hpp"

#include <gtest/gtest.h>

#include "tests/platform/scratch.hpp"

namespace fs = std::filesystem;
using cv_test::ScopedEnv;
using cv_test::TempDir;

namespace {

struct trim_case {
  std::string in, out;
};

TEST(TrimWhiteSpace, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  const trim_case cases[] = {
      {"", ""},
      {" \t\r\n ", ""},
      {"  a b  ", "a b"},
      {"\u3000x\u00a0", "x"},            // ideographic space, no-break space
      {"\v\u0085x\f\u2028", "x"},        // vertical tab and NEXT LINE count too
      {"x\u200b", "x\u200b"},            // zero-width space is not white space
      {"\u00a0中 文\u2003", "中 文"},
  };
  for (const auto& c : cases) EXPECT_EQ(cv::trim_white_space(c.in), c.out) << c.in;
}

TEST(EnvText, UnsetAndInvalidUtf8ReadAsEmpty) {
  {
    ScopedEnv var("CV_TEST_VALUE", std::nullopt);
    EXPECT_EQ(cv::env_text("CV_TEST_VALUE"), "");
  }
  {
    ScopedEnv var("CV_TEST_VALUE", std::string(" ok\xff "));
    EXPECT_EQ(cv::env_text("CV_TEST_VALUE"), "");
  }
  {
    ScopedEnv var("CV_TEST_VALUE", std::string(" 青梧 "));
    EXPECT_EQ(cv::env_text("CV_TEST_VALUE"), " 青梧 ");
    EXPECT_EQ(cv::env_setting("CV_TEST_VALUE"), "青梧");
  }
}

struct cache_case {
  std::string current;
  std::optional<std::string> expected;
};

TEST(DiskCacheArguments, AddsTheLimitUnlessTheSwitchIsPresent) {
  const std::string limit = "--disk-cache-size=67108864";
  const cache_case cases[] = {
      {"", limit},
      {" \t ", limit},
      {"--disk-cache-size=1", std::nullopt},
      {"--a --disk-cache-size", std::nullopt},
      {"--flagx--disk-cache-sizey", std::nullopt},  // anywhere, byte-exact
      {"--DISK-CACHE-SIZE=5", "--DISK-CACHE-SIZE=5 " + limit},
      {"--enable-foo", "--enable-foo " + limit},
      {" --enable-foo ", " --enable-foo  " + limit},  // kept untrimmed
  };
  for (const auto& c : cases) EXPECT_EQ(cv::disk_cache_arguments(c.current), c.expected) << c.current;
}

TEST(ProfileFolderSetting, KeepsANonBlankPresetOnly) {
  const fs::path beside = "/opt/corvel/data/EBWebView";
  EXPECT_EQ(cv::profile_folder_beside("/opt/corvel/corvel-lab"), beside);
  EXPECT_EQ(cv::profile_folder_setting("", beside), beside.string());
  EXPECT_EQ(cv::profile_folder_setting(" \u3000\t", beside), beside.string());
  EXPECT_EQ(cv::profile_folder_setting("/elsewhere", beside), std::nullopt);
  EXPECT_EQ(cv::profile_folder_setting(" rel ", beside), std::nullopt);
}

struct path_case {
  fs::path a, b;
  bool same;
};

TEST(SamePathComponents, IgnoresSeparatorNoiseButNotParentSteps) {
  const path_case cases[] = {
      {"/a/b", "/a/b", true},     {"/a//b", "/a/b", true},  {"/a/b/", "/a/b", true},
      {"/a/./b", "/a/b", true},   {"/a/b", "/a/c", false},  {"/a/../b", "/b", false},
      {"a/b", "/a/b", false},     {"/a/B", "/a/b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(cv::same_path_components(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

// A scratch layout: an executable folder, a LOCALAPPDATA folder and its earlier profile.
struct layout {
  TempDir root;
  fs::path exe = root.path() / "app" / "corvel-lab";
  fs::path lad = root.path() / "lad";
  fs::path old_profile = lad / "com.corvel.lab" / "EBWebView";
  fs::path new_profile = root.path() / "app" / "data" / "EBWebView";

  void make_old() { cv_test::write_text(old_profile / "Local State", "old"); }
  void make_new() { cv_test::write_text(new_profile / "Local State", "new"); }
  std::string old_marker() const { return cv_test::read_text(old_profile / "Local State"); }
  std::string new_marker() const { return cv_test::read_text(new_profile / "Local State"); }
};

TEST(MoveEarlierProfile, MovesIntoANewFolderAndCreatesItsParent) {
  layout l;
  l.make_old();
  cv::move_earlier_profile(l.lad, l.new_profile);
  EXPECT_EQ(l.new_marker(), "old");
  EXPECT_FALSE(fs::exists(l.old_profile));
}

TEST(MoveEarlierProfile, StopConditionsLeaveEverythingInPlace) {
  struct stop_case {
    const char* name;
    bool old_exists, new_exists, new_is_empty_folder, parent_is_file, new_is_dangling_link;
  };
  const stop_case cases[] = {
      {"no earlier profile", false, false, false, false, false},
      {"both exist", true, true, false, false, false},
      {"new exists as an empty folder", true, false, true, false, false},
      {"parent of new cannot be created", true, false, false, true, false},
      {"new is a dangling link", true, false, false, false, true},
  };
  for (const auto& c : cases) {
    layout l;
    if (c.old_exists) l.make_old();
    if (c.new_exists) l.make_new();
    if (c.new_is_empty_folder) fs::create_directories(l.new_profile);
    if (c.parent_is_file) cv_test::write_text(l.new_profile.parent_path(), "file");
    if (c.new_is_dangling_link) {
      fs::create_directories(l.new_profile.parent_path());
      fs::create_symlink(l.root.path() / "nowhere", l.new_profile);
    }
    cv::move_earlier_profile(l.lad, l.new_profile);
    EXPECT_EQ(l.old_marker(), c.old_exists ? "old" : "") << c.name;
    EXPECT_EQ(l.new_marker(), c.new_exists ? "new" : "") << c.name;
  }
}

TEST(MoveEarlierProfile, SamePathWrittenDifferentlyIsNoMove) {
  layout l;
  l.make_old();
  cv::move_earlier_profile(l.lad, l.lad / "." / "com.corvel.lab//EBWebView/");
  EXPECT_EQ(l.old_marker(), "old");
}

// apply_start_environment on the real process environment, one scenario per row.
struct start_case {
  const char* name;
  std::optional<std::string> arguments;        // preset WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS
  std::optional<std::string> profile;          // preset WEBVIEW2_USER_DATA_FOLDER
  bool set_lad;                                // LOCALAPPDATA names the scratch folder
  bool give_exe;                               // the executable path is known
  std::optional<std::string> expected_arguments;
  std::optional<std::string> expected_profile;  // "NEW" stands for the folder beside the exe
  bool expect_moved;
};

TEST(ApplyStartEnvironment, SetsVariablesAndMovesTheEarlierProfile) {
  const std::string limit = "--disk-cache-size=67108864";
  const start_case cases[] = {
      {"first start", std::nullopt, std::nullopt, true, true, limit, "NEW", true},
      {"preset elsewhere still moves to NEW", "--x", "/elsewhere", true, true, "--x " + limit, "/elsewhere", true},
      {"blank preset replaced", "--disk-cache-size=9", " \t", true, true, "--disk-cache-size=9", "NEW", true},
      {"invalid UTF-8 preset replaced", std::string("\xff"), std::string("/p\xff"), false, true, limit, "NEW", false},
      {"no LOCALAPPDATA, no move", std::nullopt, std::nullopt, false, true, limit, "NEW", false},
      {"no executable path skips the profile step", std::nullopt, std::nullopt, true, false, limit, std::nullopt, false},
  };
  for (const auto& c : cases) {
    layout l;
    l.make_old();
    ScopedEnv arguments("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", c.arguments);
    ScopedEnv profile("WEBVIEW2_USER_DATA_FOLDER", c.profile);
    ScopedEnv lad("LOCALAPPDATA", c.set_lad ? std::optional(l.lad.string()) : std::nullopt);
    const auto done = cv::apply_start_environment(c.give_exe ? std::optional(l.exe) : std::nullopt);
    ASSERT_TRUE(done) << c.name << ": " << done.error();
    const char* now_arguments = std::getenv("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS");
    const char* now_profile = std::getenv("WEBVIEW2_USER_DATA_FOLDER");
    EXPECT_EQ(now_arguments ? std::optional<std::string>(now_arguments) : std::nullopt, c.expected_arguments) << c.name;
    const auto expected_profile =
        c.expected_profile == "NEW" ? std::optional(l.new_profile.string()) : c.expected_profile;
    EXPECT_EQ(now_profile ? std::optional<std::string>(now_profile) : std::nullopt, expected_profile) << c.name;
    EXPECT_EQ(l.new_marker(), c.expect_moved ? "old" : "") << c.name;
    EXPECT_EQ(l.old_marker(), c.expect_moved ? "" : "old") << c.name;
  }
}

TEST(ApplyStartEnvironment, ExecutableWithoutParentFolderSkipsTheProfileStep) {
  for (const char* exe : {"/", "corvel-lab"}) {
    ScopedEnv profile("WEBVIEW2_USER_DATA_FOLDER", std::nullopt);
    ASSERT_TRUE(cv::apply_start_environment(fs::path(exe)));
    EXPECT_EQ(std::getenv("WEBVIEW2_USER_DATA_FOLDER"), nullptr) << exe;
  }
}

TEST(LocalAppData, PrefersLocalAppDataOverTheUserDataFolder) {
  {
    ScopedEnv lad("LOCALAPPDATA", "/data/lad");
    EXPECT_EQ(cv::local_app_data(), fs::path("/data/lad"));
    EXPECT_EQ(cv::app_local_data_folder(), fs::path("/data/lad/com.corvel.lab"));
  }
  ScopedEnv lad("LOCALAPPDATA", std::nullopt);
  EXPECT_EQ(cv::local_app_data(), fs::path(g_get_user_data_dir()));
}

TEST(ExecutablePath, NamesTheRunningBinary) {
  const auto exe = cv::executable_path();
  ASSERT_TRUE(exe);
  EXPECT_TRUE(exe->is_absolute());
  EXPECT_TRUE(fs::equivalent(*exe, "/proc/self/exe"));
}

}  // namespace
