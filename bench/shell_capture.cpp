// The shell's snip capture as snip_region runs it: from a worker, the monitor list and the
// grab on the main thread, the pixels reordered and encoded on the worker. Prints
// "median_ms <n>" and the PNG's size.
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "bench/median_ms.hpp"
#include "src/platform/main_thread.hpp"
#include "src/platform/system/png_encoder.hpp"
#include "src/platform/system/screen_capture.hpp"

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return std::fprintf(stderr, "no display\n"), 1;
  int code = 0;
  std::thread worker([&code] {
    const auto screen = cv::display_capture();
    std::size_t size = 0;
    const double ms = median_ms(bench_runs(), [&] {
      auto monitors = screen->monitors();
      if (!monitors || monitors->empty()) return void(code = 1);
      auto chosen = std::ranges::find_if(*monitors, &cv::CaptureMonitor::primary);
      auto image = screen->capture(chosen == monitors->end() ? monitors->front().area : chosen->area);
      auto png = image ? cv::encode_png(*image) : cv::fail(image.error());
      if (!png) return void(code = 1);
      size = png->size();
    });
    std::printf("median_ms %.2f\npng_bytes %zu\n", ms, size);
    cv::post_to_main([] { gtk_main_quit(); });
  });
  gtk_main();
  worker.join();
  return code;
}
