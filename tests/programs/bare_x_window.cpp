// A plain X window and nothing else: no toolkit, so nothing sets _NET_WM_PID and only the
// X server knows whose the window is. Prints the window's id once it is shown, then waits
// to be ended. The end-to-end tests run copies of it under other names.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 200, 0, 0, WhitePixel(display, 0));
  XStoreName(display, window, "bare X window");
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  std::printf("%lu\n", window);
  std::fflush(stdout);
  for (XEvent event;;) XNextEvent(display, &event);
}
