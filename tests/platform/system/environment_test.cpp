/*
 * Covers the start-up work on environment variables and on the browser profile folder. Small
 * helpers come first: trimming, reading variables, adding the cache limit, choosing the profile
 * folder and comparing paths. Then come the move of an earlier profile and
 * apply_start_environment, which combines these steps and changes the real process environment.
 * Tests set variables through scoped objects before calling read_settings, because settings are a
 * snapshot taken at that call, and the scopes restore the previous values at the end. Profile
 * moves happen in a fresh scratch layout for each case.
 */
#include "src/platform/system/environment.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/scratch.hpp"

namespace fs = std::filesystem;
using cv_test::ScopedEnv;
using cv_test::TempDir;

namespace {

// The expected paths depend on the id alone, so the other fields stay empty.
const cv::AppIdentity kIdentity{
    .id = "com.example.app", .display_name = "", .key_store_folder = "", .registration_key = "", .log_name = ""};

struct trim_case {
  std::string in, out;
};

TEST(TrimWhiteSpace, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  // The set goes beyond what isspace knows in the C locale: no-break and ideographic spaces are
  // several bytes in UTF-8 and must be removed whole. Inner white space stays, as in "a b".
  const trim_case cases[] = {
      {"", ""},
      {" \t\r\n ", ""},
      {"  a b  ", "a b"},
      {"\u3000x\u00a0", "x"},      // ideographic space, no-break space
      {"\v\u0085x\f\u2028", "x"},  // vertical tab and NEXT LINE count too
      {"x\u200b", "x\u200b"},      // zero-width space is not white space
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
    // One invalid byte discards the whole value; the readable "ok" is not rescued.
    ScopedEnv var("CV_TEST_VALUE", std::string(" ok\xff "));
    EXPECT_EQ(cv::env_text("CV_TEST_VALUE"), "");
  }
  {
    ScopedEnv var("CV_TEST_VALUE", std::string(" 青梧 "));
    EXPECT_EQ(cv::env_text("CV_TEST_VALUE"), " 青梧 ");
    // Both calls read the same variable: env_text keeps the outer spaces, env_setting trims them.
    EXPECT_EQ(cv::env_setting("CV_TEST_VALUE"), "青梧");
  }
}

struct cache_case {
  std::string current;
  // No value means the present arguments are to be left alone.
  std::optional<std::string> expected;
};

TEST(DiskCacheArguments, AddsTheLimitUnlessTheSwitchIsPresent) {
  const std::string limit = "--disk-cache-size=67108864";
  // The search is for the bare text, so even --flagx--disk-cache-sizey counts as present, while
  // the upper-case spelling does not. Blank input gives the limit alone. In the last row the kept
  // trailing space and the added separator make two spaces.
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
  // No value means the preset stays in force. A preset only has to be non-blank: " rel " is kept
  // although it is relative and padded.
  EXPECT_EQ(cv::profile_folder_setting("/elsewhere", beside), std::nullopt);
  EXPECT_EQ(cv::profile_folder_setting(" rel ", beside), std::nullopt);
}

struct path_case {
  fs::path a, b;
  bool same;
};

TEST(SamePathComponents, IgnoresSeparatorNoiseButNotParentSteps) {
  // Comparison is by text and never looks at the disk. A parent step is not folded, because /a may
  // be a link and /a/.. then need not be the root. Letter case counts, and a relative path differs
  // from an absolute one.
  const path_case cases[] = {
      {"/a/b", "/a/b", true},  {"/a//b", "/a/b", true},  {"/a/b/", "/a/b", true}, {"/a/./b", "/a/b", true},
      {"/a/b", "/a/c", false}, {"/a/../b", "/b", false}, {"a/b", "/a/b", false},  {"/a/B", "/a/b", false},
  };
  for (const auto& c : cases) EXPECT_EQ(cv::same_path_components(c.a, c.b), c.same) << c.a << " vs " << c.b;
}

// A scratch layout: an executable folder, a LOCALAPPDATA folder and its earlier profile.
struct layout {
  // The paths below are initialised from root, so it must stay the first member. Nothing but the
  // root folder exists until a test creates it.
  TempDir root;
  fs::path exe = root.path() / "app" / "corvel-lab";
  fs::path lad = root.path() / "lad";
  fs::path old_profile = lad / "com.example.app" / "EBWebView";
  // This is the folder that profile_folder_beside gives for exe.
  fs::path new_profile = root.path() / "app" / "data" / "EBWebView";

  // The marker's text records where a profile began, so after a move the new folder holds "old".
  void make_old() { cv_test::write_text(old_profile / "Local State", "old"); }
  void make_new() { cv_test::write_text(new_profile / "Local State", "new"); }
  // A missing file reads as an empty string, so an empty marker means there is no profile at this
  // path.
  std::string old_marker() const { return cv_test::read_text(old_profile / "Local State"); }
  std::string new_marker() const { return cv_test::read_text(new_profile / "Local State"); }
};

TEST(MoveEarlierProfile, MovesIntoANewFolderAndCreatesItsParent) {
  layout l;
  l.make_old();
  // The folder app/data does not exist yet, and a rename cannot create missing parents, so the
  // move has to make it first.
  cv::move_earlier_profile(l.lad, kIdentity.id, l.new_profile);
  EXPECT_EQ(l.new_marker(), "old");
  EXPECT_FALSE(fs::exists(l.old_profile));
}

TEST(MoveEarlierProfile, StopConditionsLeaveEverythingInPlace) {
  struct stop_case {
    const char* name;
    // Each flag prepares one obstacle before the move is tried.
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
    // A POSIX rename may replace an empty folder, so this case stops only if the target is checked
    // beforehand.
    if (c.new_is_empty_folder) fs::create_directories(l.new_profile);
    if (c.parent_is_file) cv_test::write_text(l.new_profile.parent_path(), "file");
    if (c.new_is_dangling_link) {
      fs::create_directories(l.new_profile.parent_path());
      // A check that follows links would report this path as free; the link itself must count as
      // something already there.
      fs::create_symlink(l.root.path() / "nowhere", l.new_profile);
    }
    cv::move_earlier_profile(l.lad, kIdentity.id, l.new_profile);
    // Whatever stopped the move, both markers must read as they were set up, which rules out a
    // partial move or an overwrite.
    EXPECT_EQ(l.old_marker(), c.old_exists ? "old" : "") << c.name;
    EXPECT_EQ(l.new_marker(), c.new_exists ? "new" : "") << c.name;
  }
}

TEST(MoveEarlierProfile, SamePathWrittenDifferentlyIsNoMove) {
  layout l;
  l.make_old();
  // The dot, the doubled slash and the trailing slash add no path components, so source and target
  // are the same folder.
  cv::move_earlier_profile(l.lad, kIdentity.id, l.lad / "." / "com.example.app//EBWebView/");
  EXPECT_EQ(l.old_marker(), "old");
}

// apply_start_environment on the real process environment, one scenario per row.
struct start_case {
  const char* name;
  // In both presets nullopt means the variable is unset, which differs from a blank value.
  std::optional<std::string> arguments;  // preset WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS
  std::optional<std::string> profile;    // preset WEBVIEW2_USER_DATA_FOLDER
  bool set_lad;                          // LOCALAPPDATA names the scratch folder
  bool give_exe;                         // the executable path is known
  std::optional<std::string> expected_arguments;
  // The real folder is known only once the row's layout exists, hence the placeholder.
  std::optional<std::string> expected_profile;  // "NEW" stands for the folder beside the exe
  bool expect_moved;
};

TEST(ApplyStartEnvironment, SetsVariablesAndMovesTheEarlierProfile) {
  const std::string limit = "--disk-cache-size=67108864";
  // The second row shows that the variable and the move are independent: the preset /elsewhere
  // stays, yet the earlier profile still goes to the folder beside the executable. In the fourth
  // row both presets are invalid UTF-8, read as empty and are replaced. Without an executable path
  // the arguments are still set, but the profile variable stays unset and nothing moves.
  const start_case cases[] = {
      {"first start", std::nullopt, std::nullopt, true, true, limit, "NEW", true},
      {"preset elsewhere still moves to NEW", "--x", "/elsewhere", true, true, "--x " + limit, "/elsewhere", true},
      {"blank preset replaced", "--disk-cache-size=9", " \t", true, true, "--disk-cache-size=9", "NEW", true},
      {"invalid UTF-8 preset replaced", std::string("\xff"), std::string("/p\xff"), false, true, limit, "NEW", false},
      {"no LOCALAPPDATA, no move", std::nullopt, std::nullopt, false, true, limit, "NEW", false},
      {"no executable path skips the profile step", std::nullopt, std::nullopt, true, false, limit, std::nullopt,
       false},
  };
  for (const auto& c : cases) {
    layout l;
    l.make_old();
    // These scopes must begin before read_settings. They also undo what apply_start_environment
    // writes to the same variables, so one row cannot affect the next.
    ScopedEnv arguments("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", c.arguments);
    ScopedEnv profile("WEBVIEW2_USER_DATA_FOLDER", c.profile);
    ScopedEnv lad("LOCALAPPDATA", c.set_lad ? std::optional(l.lad.string()) : std::nullopt);
    auto settings = cv::read_settings();
    const auto done =
        cv::apply_start_environment(settings, kIdentity, c.give_exe ? std::optional(l.exe) : std::nullopt);
    ASSERT_TRUE(done) << c.name << ": " << done.error();
    const char* now_arguments = std::getenv("WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS");
    const char* now_profile = std::getenv("WEBVIEW2_USER_DATA_FOLDER");
    EXPECT_EQ(now_arguments ? std::optional<std::string>(now_arguments) : std::nullopt, c.expected_arguments) << c.name;
    // An unset expectation does not equal "NEW" and passes through unchanged.
    const auto expected_profile =
        c.expected_profile == "NEW" ? std::optional(l.new_profile.string()) : c.expected_profile;
    EXPECT_EQ(now_profile ? std::optional<std::string>(now_profile) : std::nullopt, expected_profile) << c.name;
    // The settings passed on agree with what the environment now says.
    EXPECT_EQ(settings.browser_arguments, c.expected_arguments.value_or("")) << c.name;
    EXPECT_EQ(settings.user_data_folder, expected_profile.value_or("")) << c.name;
    EXPECT_EQ(l.new_marker(), c.expect_moved ? "old" : "") << c.name;
    EXPECT_EQ(l.old_marker(), c.expect_moved ? "" : "old") << c.name;
  }
}

TEST(ApplyStartEnvironment, ExecutableWithoutParentFolderSkipsTheProfileStep) {
  // The parent of "/" is "/" itself and that of a bare name is empty, so neither gives a folder to
  // put a profile beside. The call still succeeds.
  for (const char* exe : {"/", "corvel-lab"}) {
    ScopedEnv profile("WEBVIEW2_USER_DATA_FOLDER", std::nullopt);
    auto settings = cv::read_settings();
    ASSERT_TRUE(cv::apply_start_environment(settings, kIdentity, fs::path(exe)));
    EXPECT_EQ(std::getenv("WEBVIEW2_USER_DATA_FOLDER"), nullptr) << exe;
  }
}

TEST(LocalAppData, PrefersLocalAppDataOverTheUserDataFolder) {
  {
    ScopedEnv lad("LOCALAPPDATA", "/data/lad");
    EXPECT_EQ(cv::local_app_data(cv::read_settings()), fs::path("/data/lad"));
    // The identity's id is appended to the base folder as one more component.
    EXPECT_EQ(cv::app_local_data_folder(cv::read_settings(), kIdentity), fs::path("/data/lad/com.example.app"));
  }
  ScopedEnv lad("LOCALAPPDATA", std::nullopt);
  EXPECT_EQ(cv::local_app_data(cv::read_settings()), fs::path(g_get_user_data_dir()));
}

// Each variable through the environment rule: the shell's own trimmed, invalid UTF-8 as unset.
TEST(ReadSettings, EachVariableLandsInItsFieldByTheEnvironmentRule) {
  struct setting_case {
    const char* variable;
    std::optional<std::string> value;
    // Each accessor turns its field into text, so strings and flags share one table; std::function
    // also allows the lambdas that capture flag.
    std::function<std::string(const cv::Settings&)> field;
    std::string expected;
  };
  const auto flag = [](bool on) { return std::string(on ? "on" : "off"); };
  // LOCALAPPDATA keeps its outer spaces, unlike the CV_ and WEBVIEW2_ variables here. Flags accept
  // particular words, so "yes" leaves hardware acceleration off, whereas automation turns on when
  // an inspector address is set.
  const setting_case cases[] = {
      {"CV_SHELL_MODE", " embed\t", [](auto& s) { return s.shell_mode; }, "embed"},
      {"CV_WEB_URL", "\u3000http://10.0.0.5:5173/ ", [](auto& s) { return s.web_url; }, "http://10.0.0.5:5173/"},
      {"CV_WEB_URL", std::string("http://a\xff"), [](auto& s) { return s.web_url; }, ""},
      {"CV_INSTANCE", " e2e-1 ", [](auto& s) { return s.instance; }, "e2e-1"},
      {"CV_HARDWARE_ACCELERATION", " on ", [&](auto& s) { return flag(s.hardware_acceleration); }, "on"},
      {"CV_HARDWARE_ACCELERATION", "yes", [&](auto& s) { return flag(s.hardware_acceleration); }, "off"},
      {"CV_DEVTOOLS", "1", [&](auto& s) { return flag(s.devtools); }, "on"},
      {"CV_DEVTOOLS", " ", [&](auto& s) { return flag(s.devtools); }, "off"},
      {"CV_LOG_STDERR", "debug ", [](auto& s) { return s.log_to_stderr; }, "debug"},
      {"CV_WEB_SANDBOX", " off", [](auto& s) { return s.web_sandbox; }, "off"},
      {"WEBVIEW2_USER_DATA_FOLDER", " /p ", [](auto& s) { return s.user_data_folder; }, "/p"},
      {"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", "--a ", [](auto& s) { return s.browser_arguments; }, "--a"},
      {"LOCALAPPDATA", " /lad ", [](auto& s) { return s.local_app_data; }, " /lad "},
      {"WEBKIT_INSPECTOR_SERVER", "127.0.0.1:9", [&](auto& s) { return flag(s.automation); }, "on"},
      {"WEBKIT_INSPECTOR_SERVER", std::nullopt, [&](auto& s) { return flag(s.automation); }, "off"},
  };
  for (const auto& c : cases) {
    ScopedEnv var(c.variable, c.value);
    // The settings are read while the row's variable is still in scope.
    EXPECT_EQ(c.field(cv::read_settings()), c.expected) << c.variable << "=" << c.value.value_or("(unset)");
  }
}

TEST(ExecutablePath, NamesTheRunningBinary) {
  const auto exe = cv::executable_path();
  ASSERT_TRUE(exe);
  EXPECT_TRUE(exe->is_absolute());
  // The comparison is by file identity and follows the link, so the two paths need not be spelled
  // alike.
  EXPECT_TRUE(fs::equivalent(*exe, "/proc/self/exe"));
}

}  // namespace
