#pragma once
// An undecorated window has no frame for the window manager to resize by: thin input-only
// strips along its edges and corners take that part, over the web view.
#include <gtk/gtk.h>

namespace cv {

// Returns what to add to `window` in place of `content`: `content` itself, or an overlay
// holding it and the resize strips.
GtkWidget* with_resize_edges(GtkWindow* window, GtkWidget* content);

}  // namespace cv
