#pragma once
// Which process owns the window that has the input focus, as the desktop's window manager
// announces it on the X display.
#include <memory>
#include <optional>
#include <string>

#include "src/common/result.hpp"

namespace cv {

class ForegroundProcess {
 public:
  virtual ~ForegroundProcess() = default;
  // The image path (process_image_path) of the process that owns the focused window;
  // nothing when no window has the focus or its process cannot be found or read.
  virtual std::optional<std::string> image_path() = 0;
};

// A query over a connection of its own to the display that DISPLAY names: Xlib must not
// share GDK's connection with another thread, so the caller's thread may use this one while
// GTK runs. Use it from one thread at a time. An error when the display cannot be opened.
result<std::unique_ptr<ForegroundProcess>> open_foreground_process();

}  // namespace cv
