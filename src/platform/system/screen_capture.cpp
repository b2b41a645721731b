/*
 * Lists monitors and grabs screen areas through GDK. Both operations hand a lambda to the main
 * thread and use its result on the calling thread, where the slow pixel conversion then runs.
 * Callers deal in physical pixels while GDK deals in logical ones, so the scale factor is
 * multiplied in for monitor areas and divided out for grabs. The capture object has no state of
 * its own.
 */
#include "src/platform/system/screen_capture.hpp"

#include <gtk/gtk.h>

#include "src/platform/handles.hpp"
#include "src/platform/main_thread.hpp"

namespace cv {
namespace {

using pixbuf_ptr = gobject_ptr<GdkPixbuf>;

// Reordered off the main thread: only the grab itself needs the display.
RgbaImage to_rgba(GdkPixbuf* pixbuf) {
  RgbaImage image{static_cast<std::uint32_t>(gdk_pixbuf_get_width(pixbuf)),
                  static_cast<std::uint32_t>(gdk_pixbuf_get_height(pixbuf)),
                  {}};
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* source = gdk_pixbuf_read_pixels(pixbuf);
  // Widened before multiplying: in 32 bits, 32768 x 32768 x 4 would wrap to 0.
  image.pixels.resize(std::size_t{image.width} * image.height * 4);
  std::uint8_t* out = image.pixels.data();
  for (std::uint32_t y = 0; y < image.height; ++y) {
    // Each row is found from the stride, not from where the last one ended, because a pixbuf may
    // pad its rows: 5 pixels of 3 channels take 15 bytes, but the stride can be 16.
    const guchar* in = source + std::size_t(y) * stride;
    for (std::uint32_t x = 0; x < image.width; ++x, in += channels, out += 4) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      // A pixbuf without alpha has three channels, so its pixels become opaque.
      out[3] = channels == 4 ? in[3] : 255;
    }
  }
  return image;
}

class DisplayCapture final : public ScreenCapture {
 public:
  result<std::vector<CaptureMonitor>> monitors() override {
    return call_on_main<std::vector<CaptureMonitor>>([]() -> result<std::vector<CaptureMonitor>> {
      GdkDisplay* display = gdk_display_get_default();
      if (!display) return fail("there is no display to capture");
      std::vector<CaptureMonitor> found;
      for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        if (!monitor) continue;
        const int scale = gdk_monitor_get_scale_factor(monitor);
        GdkRectangle area;
        gdk_monitor_get_geometry(monitor, &area);
        // Logical to physical: at scale 2, a 1920 x 1080 geometry is reported as 3840 x 2160.
        found.push_back({{area.x * scale, area.y * scale, area.width * scale, area.height * scale},
                         static_cast<bool>(gdk_monitor_is_primary(monitor))});
      }
      return found;
    });
  }

  result<RgbaImage> capture(const Rect& area) override {
    auto grabbed = call_on_main<pixbuf_ptr>([area]() -> result<pixbuf_ptr> {
      GdkWindow* root = gdk_get_default_root_window();
      if (!root) return fail("there is no screen to capture");
      // GDK takes logical coordinates and hands back the pixels of the scaled screen.
      const int scale = gdk_window_get_scale_factor(root);
      // At scale 2, a physical area of 800 x 600 at (200, 100) is asked for as 400 x 300 at (100,
      // 50), and the pixbuf comes back 800 x 600.
      pixbuf_ptr pixbuf(
          gdk_pixbuf_get_from_window(root, area.x / scale, area.y / scale, area.width / scale, area.height / scale));
      if (!pixbuf) return fail("the screen could not be captured");
      return pixbuf;
    });
    if (!grabbed) return fail(grabbed.error());
    // The pixbuf stays owned by the result until the copy is done.
    return to_rgba(grabbed->get());
  }
};

}  // namespace

std::unique_ptr<ScreenCapture> display_capture() {
  return std::make_unique<DisplayCapture>();
}

}  // namespace cv
