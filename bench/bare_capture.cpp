// The plain way to take a PNG of the screen: GDK grabs the root window, gdk-pixbuf encodes it
// at the same compression level as the shell, otherwise with the library's defaults. Prints
// "median_ms <n>" and the PNG's size.
#include <gtk/gtk.h>

#include <cstdio>

#include "bench/median_ms.hpp"

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return std::fprintf(stderr, "no display\n"), 1;
  GdkWindow* root = gdk_get_default_root_window();
  gsize size = 0;
  const double ms = median_ms(bench_runs(), [&] {
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    gchar* png = nullptr;
    gdk_pixbuf_save_to_buffer(pixbuf, &png, &size, "png", nullptr, "compression", "1", nullptr);
    g_free(png);
    g_object_unref(pixbuf);
  });
  std::printf("median_ms %.2f\npng_bytes %zu\n", ms, static_cast<std::size_t>(size));
  return 0;
}
