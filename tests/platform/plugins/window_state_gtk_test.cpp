/*
 * Runs window placement against real GTK windows: restoring a saved record, and tracking later
 * changes back into the file. Each test gets a fresh hidden toplevel and its own state file.
 * Tracked changes are written after a delay that needs the main loop, whereas hiding the window or
 * ending the run writes at once, so the tests differ in whether they turn the loop before reading
 * the file.
 */
#include "src/platform/plugins/window_state_gtk.hpp"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/scratch.hpp"

namespace fs = std::filesystem;
using cv_test::TempDir;

namespace {

// Real windows need a display (Xvfb in the test run); without one these tests skip.
class WindowStateGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend must be chosen before GTK initialises. X11 lets a program place its own toplevel
    // windows, which Wayland does not.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  }
  void TearDown() override {
    // This also runs after a skipped SetUp, when no window was made.
    if (window_) gtk_widget_destroy(GTK_WIDGET(window_));
  }

  // Runs the main loop until `done` holds or two seconds pass.
  static bool spin_until(const std::function<bool()>& done) {
    const gint64 deadline = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
    while (!done() && g_get_monotonic_time() < deadline) {
      while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
      // The inner loop never blocks, so this short sleep keeps the wait from using a full core
      // while the deadline is still checked.
      g_usleep(5000);
    }
    return done();
  }

  TempDir dir_;
  fs::path file_ = dir_.path() / ".window-state.json";
  GtkWindow* window_ = nullptr;
};

TEST_F(WindowStateGtk, RestoreAppliesTheSavedStateAndAnswersItsVisibility) {
  ASSERT_TRUE(cv::save_window_state(file_, "main", {40, 50, 320, 240, false, false, false, false}));
  // The false is the saved visibility handed back to the caller, not a failure.
  EXPECT_FALSE(cv::restore_window_state(window_, "main", file_));
  EXPECT_FALSE(gtk_window_get_decorated(window_));
  int width = 0, height = 0;
  gtk_window_get_size(window_, &width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
}

TEST_F(WindowStateGtk, NothingSavedMeansShow) {
  EXPECT_TRUE(cv::restore_window_state(window_, "main", file_));
  EXPECT_TRUE(gtk_window_get_decorated(window_));
}

TEST_F(WindowStateGtk, TrackingSavesAfterChangesAndAtOnceOnHide) {
  cv::track_window_state(window_, "main", file_);
  gtk_window_resize(window_, 410, 290);
  gtk_window_move(window_, 70, 80);
  gtk_widget_show(GTK_WIDGET(window_));
  // Moving, resizing and showing arrive as separate events, so the wait is for the complete record
  // and not just for the file to appear.
  EXPECT_TRUE(spin_until([&] {
    return cv::load_window_state(file_, "main") == cv::WindowState{70, 80, 410, 290, false, true, true, false};
  }));
  gtk_widget_hide(GTK_WIDGET(window_));
  // The loop has not run since the hide, so this record can only come from an immediate write.
  const auto hidden = cv::load_window_state(file_, "main");
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(hidden->visible);
  EXPECT_EQ(hidden->width, 410);
}

// The end of the run writes a change still inside its delay, and only for tracked windows.
TEST_F(WindowStateGtk, PendingChangeIsWrittenAtOnceWhenTheRunEnds) {
  cv::save_pending_window_state(window_);  // untracked: nothing to write
  EXPECT_FALSE(fs::exists(file_));
  cv::track_window_state(window_, "main", file_);
  gtk_window_move(window_, 30, 40);
  gtk_window_resize(window_, 330, 220);
  gtk_widget_show(GTK_WIDGET(window_));
  cv::save_pending_window_state(window_);
  EXPECT_EQ(cv::load_window_state(file_, "main"), (cv::WindowState{30, 40, 330, 220, false, true, true, false}));
}

}  // namespace
