/*
 * Checks which setting texts turn the web sandbox off, and which error web_sandbox_runs() gives
 * when bwrap is absent or fails. No real bubblewrap takes part: PATH holds one temporary folder,
 * empty at first and then with a script in bwrap's place.
 */
#include "src/platform/system/web_sandbox.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/platform/scratch.hpp"

using cv_test::ScopedEnv;
using cv_test::TempDir;

namespace {

TEST(WebSandbox, OnUnlessTurnedOff) {
  // Surrounding whitespace is ignored but case and the whole word count, so " off\n" turns it off
  // while "OFF" and "offline" do not.
  const std::pair<std::string_view, bool> cases[] = {
      {"", true}, {"on", true}, {"OFF", true}, {"off", false}, {" off\n", false}, {"offline", true},
  };
  for (const auto& [setting, wanted] : cases) EXPECT_EQ(cv::web_sandbox_wanted_by(setting), wanted) << setting;
}

// A machine whose bubblewrap cannot make namespaces (as in some containers) or that has none.
TEST(WebSandbox, SaysWhyItCannotRun) {
  TempDir bin;
  ScopedEnv path("PATH", bin.path().string());
  const auto missing = cv::web_sandbox_runs();
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "bubblewrap (bwrap) is not installed");

  // The second call must look through PATH again, and the script's stderr line ends the error,
  // without its newline.
  const auto fake = bin.path() / "bwrap";
  cv_test::write_text(fake, "#!/bin/sh\necho 'bwrap: No permissions to create new namespace' >&2\nexit 1\n");
  chmod(fake.c_str(), 0755);
  const auto refused = cv::web_sandbox_runs();
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "bubblewrap cannot set up the namespaces: bwrap: No permissions to create new namespace");
}

}  // namespace
