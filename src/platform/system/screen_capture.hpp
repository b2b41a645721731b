#pragma once
// Screen capture, standing in for the system's screenshot service. Every call may come from
// a worker thread: what needs the display runs on the main thread, the rest where called.
#include <memory>
#include <vector>

#include "src/common/result.hpp"
#include "src/platform/monitors.hpp"
#include "src/platform/system/rgba_image.hpp"

namespace cv {

struct CaptureMonitor {
  Rect area;  // physical desktop pixels
  bool primary = false;
};

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  virtual result<std::vector<CaptureMonitor>> monitors() = 0;
  // The area's pixels in physical pixels, so a scaled monitor keeps its full detail.
  virtual result<RgbaImage> capture(const Rect& area) = 0;
};

// The X display the shell runs on, through GDK.
std::unique_ptr<ScreenCapture> display_capture();

}  // namespace cv
