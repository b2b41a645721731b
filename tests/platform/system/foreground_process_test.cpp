#include "src/platform/system/foreground_process.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
// After gtest: Xlib's None macro would break gtest's own None.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

// Plays the window manager on the test's display (Xvfb in the test run; without one this
// skips): makes windows and names one of them active on the root window, as a window manager
// does when a window takes the focus. One test only, as parallel tests would share the root.
class ForegroundOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    display_.reset(XOpenDisplay(nullptr));
    if (!display_) GTEST_SKIP() << "no display";
    root_ = DefaultRootWindow(display_.get());
  }
  void TearDown() override {
    if (display_) XDeleteProperty(display_.get(), root_, atom("_NET_ACTIVE_WINDOW"));
  }

  Atom atom(const char* name) { return XInternAtom(display_.get(), name, False); }

  Window window() { return XCreateSimpleWindow(display_.get(), root_, 0, 0, 10, 10, 0, 0, 0); }

  void set_cardinal(Window window, const char* property, Atom type, unsigned long value) {
    XChangeProperty(display_.get(), window, atom(property), type, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
  }

  void make_active(std::optional<Window> window) {
    if (window)
      set_cardinal(root_, "_NET_ACTIVE_WINDOW", XA_WINDOW, *window);
    else
      XDeleteProperty(display_.get(), root_, atom("_NET_ACTIVE_WINDOW"));
    XSync(display_.get(), False);
  }

  struct CloseDisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
  };
  std::unique_ptr<Display, CloseDisplay> display_;
  Window root_ = None;
};

TEST_F(ForegroundOnDisplay, FindsTheActiveWindowsProcessByItsPidOrThroughTheServer) {
  auto foreground = cv::open_foreground_process();
  ASSERT_TRUE(foreground) << foreground.error();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();

  const Window announced = window();
  set_cardinal(announced, "_NET_WM_PID", XA_CARDINAL, static_cast<unsigned long>(getpid()));
  const Window silent = window();  // no _NET_WM_PID: only the X server knows whose it is
  const Window zero_pid = window();
  set_cardinal(zero_pid, "_NET_WM_PID", XA_CARDINAL, 0);
  const Window gone = window();
  XDestroyWindow(display_.get(), gone);

  struct active_case {
    const char* what;
    std::optional<Window> active;
    std::optional<std::string> image;
  };
  const active_case cases[] = {
      {"no active window announced", std::nullopt, std::nullopt},
      {"the active window is None", None, std::nullopt},
      {"a window with _NET_WM_PID", announced, self},
      {"a window without _NET_WM_PID", silent, self},
      {"a window whose _NET_WM_PID is 0", zero_pid, std::nullopt},
      // The query's request fails with BadWindow; the error must stay with its connection.
      {"a window that no longer exists", gone, std::nullopt},
  };
  for (const auto& c : cases) {
    make_active(c.active);
    EXPECT_EQ((*foreground)->image_path(), c.image) << c.what;
  }
}

}  // namespace
