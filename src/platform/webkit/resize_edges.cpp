/*
 * Puts eight invisible strips over the content of an undecorated, resizable window so that the
 * mouse can still resize it. A constant table gives each strip's edge, place, size and cursor;
 * each row becomes an event box stacked in an overlay above the content, and a press on it hands
 * the drag to the window manager. The signal handlers keep references into that table and the bare
 * window pointer, so table rows and window must outlive the boxes.
 */
#include "src/platform/webkit/resize_edges.hpp"

#include "src/platform/handles.hpp"
#include "src/platform/signals.hpp"

namespace cv {
namespace {

// Wide enough to hit with a mouse, narrow enough to leave the page its scroll bars.
constexpr int kEdge = 5;
// Longer than kEdge, so corners overlap the side strips: a press 8 pixels from the left and 3 from
// the top lies in both, and the corner on top takes it.
constexpr int kCorner = 12;

struct Strip {
  GdkWindowEdge edge;
  GtkAlign halign;
  GtkAlign valign;
  int width;   // -1: along the whole side
  int height;  // -1: along the whole side
  const char* cursor;
};

// Sides first, corners last: the overlay stacks later children on top.
constexpr Strip kStrips[] = {
    {GDK_WINDOW_EDGE_NORTH, GTK_ALIGN_FILL, GTK_ALIGN_START, -1, kEdge, "n-resize"},
    {GDK_WINDOW_EDGE_SOUTH, GTK_ALIGN_FILL, GTK_ALIGN_END, -1, kEdge, "s-resize"},
    {GDK_WINDOW_EDGE_WEST, GTK_ALIGN_START, GTK_ALIGN_FILL, kEdge, -1, "w-resize"},
    {GDK_WINDOW_EDGE_EAST, GTK_ALIGN_END, GTK_ALIGN_FILL, kEdge, -1, "e-resize"},
    {GDK_WINDOW_EDGE_NORTH_WEST, GTK_ALIGN_START, GTK_ALIGN_START, kCorner, kCorner, "nw-resize"},
    {GDK_WINDOW_EDGE_NORTH_EAST, GTK_ALIGN_END, GTK_ALIGN_START, kCorner, kCorner, "ne-resize"},
    {GDK_WINDOW_EDGE_SOUTH_WEST, GTK_ALIGN_START, GTK_ALIGN_END, kCorner, kCorner, "sw-resize"},
    {GDK_WINDOW_EDGE_SOUTH_EAST, GTK_ALIGN_END, GTK_ALIGN_END, kCorner, kCorner, "se-resize"},
};

GtkWidget* strip_widget(GtkWindow* window, const Strip& strip) {
  GtkWidget* box = gtk_event_box_new();
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
  gtk_widget_set_halign(box, strip.halign);
  gtk_widget_set_valign(box, strip.valign);
  // A size of -1 sets no minimum; the FILL alignment on that axis does the stretching.
  gtk_widget_set_size_request(box, strip.width, strip.height);
  gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  // The strip's input window is its own, so the cursor shows over the strip only.
  connect_signal(box, "enter-notify-event", [&strip](GtkWidget* widget, GdkEventCrossing* event) -> gboolean {
    gobject_ptr<GdkCursor> cursor(gdk_cursor_new_from_name(gtk_widget_get_display(widget), strip.cursor));
    // GDK keeps its own reference, so the local handle may let go of the cursor on return.
    gdk_window_set_cursor(event->window, cursor.get());
    return FALSE;
  });
  connect_signal(box, "leave-notify-event", [](GtkWidget*, GdkEventCrossing* event) -> gboolean {
    gdk_window_set_cursor(event->window, nullptr);
    return FALSE;
  });
  connect_signal(box, "button-press-event", [window, &strip](GtkWidget*, GdkEventButton* event) -> gboolean {
    // A double click also sends a GDK_2BUTTON_PRESS event, which must not start a second drag.
    if (event->button != GDK_BUTTON_PRIMARY || event->type != GDK_BUTTON_PRESS) return FALSE;
    if (gtk_window_is_maximized(window)) return FALSE;
    gtk_window_begin_resize_drag(window, strip.edge, static_cast<int>(event->button), static_cast<int>(event->x_root),
                                 static_cast<int>(event->y_root), event->time);
    return TRUE;
  });
  return box;
}

}  // namespace

GtkWidget* with_resize_edges(GtkWindow* window, GtkWidget* content) {
  // Read once, so the layout must already be applied to the window; later changes add or remove no
  // strips.
  if (gtk_window_get_decorated(window) || !gtk_window_get_resizable(window)) return content;
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), content);
  for (const Strip& strip : kStrips) {
    GtkWidget* box = strip_widget(window, strip);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), box);
    gtk_widget_show(box);
  }
  gtk_widget_show(overlay);
  return overlay;
}

}  // namespace cv
