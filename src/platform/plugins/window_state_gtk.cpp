/*
 * Applies a saved state to a GTK window and keeps the record up to date afterwards. Each tracked
 * window has a Tracker, shared by its signal handlers, that remembers the last normal geometry and
 * a delayed save. Moves, resizes and state changes restart the delay, while hiding or closing
 * saves at once. At exit the Tracker is found again through the window's object data, so that a
 * save still waiting is written.
 */
#include "src/platform/plugins/window_state_gtk.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "src/platform/signals.hpp"

namespace cv {
namespace fs = std::filesystem;

namespace {

constexpr guint kSaveDelayMs = 300;
// The window's Tracker, found again by save_pending_window_state.
constexpr const char* kTrackerKey = "cv-window-state";

struct Tracker {
  GtkWindow* window;
  std::string label;
  fs::path file;
  WindowState last;  // keeps the normal geometry while the window is maximised or hidden
  guint timer = 0;

  // The timer holds a bare pointer to this Tracker, so it must not outlive it.
  ~Tracker() {
    if (timer) g_source_remove(timer);
  }
};

// Any overlap is enough: on a single 1920x1080 monitor at 0,0 a window saved at x 1900 still
// counts, one at x 1920 does not. Without this check a window could be restored onto a monitor
// that is no longer there.
bool on_some_monitor(const WindowState& state) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return false;
  const GdkRectangle saved{state.x, state.y, state.width, state.height};
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
    if (gdk_rectangle_intersect(&saved, &area, nullptr)) return true;
  }
  return false;
}

// Starts from the last state and always refreshes the flags, but the geometry only while the
// window is visible and normal. A window of 800x600 that is then maximised is saved as maximised
// with 800x600, so it has a size to return to.
WindowState current_state(Tracker& t) {
  WindowState state = t.last;
  GtkWidget* widget = GTK_WIDGET(t.window);
  GdkWindow* surface = gtk_widget_get_window(widget);
  // A window not yet realised has no GDK window; its flags then count as zero.
  const GdkWindowState flags = surface ? gdk_window_get_state(surface) : GdkWindowState(0);
  state.maximized = flags & GDK_WINDOW_STATE_MAXIMIZED;
  state.fullscreen = flags & GDK_WINDOW_STATE_FULLSCREEN;
  state.visible = gtk_widget_get_visible(widget);
  state.decorated = gtk_window_get_decorated(t.window);
  const bool normal =
      !(flags & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_ICONIFIED));
  if (normal && state.visible) {
    gtk_window_get_position(t.window, &state.x, &state.y);
    gtk_window_get_size(t.window, &state.width, &state.height);
  }
  return state;
}

void save_now(Tracker& t) {
  // This save covers whatever the timer was waiting to write, so the timer is dropped.
  if (t.timer) {
    g_source_remove(t.timer);
    t.timer = 0;
  }
  t.last = current_state(t);
  (void)save_window_state(t.file, t.label, t.last);
}

gboolean on_timer(gpointer data) {
  auto* t = static_cast<Tracker*>(data);
  // The return value ends this source, so the id is cleared first and save_now() does not remove
  // it too.
  t->timer = 0;
  save_now(*t);
  return G_SOURCE_REMOVE;
}

// Each call restarts the wait, so a drag is written once: events at 0, 100 and 200 ms give one
// save at about 500 ms.
void schedule_save(Tracker& t) {
  if (t.timer) g_source_remove(t.timer);
  t.timer = g_timeout_add(kSaveDelayMs, on_timer, &t);
}

}  // namespace

bool restore_window_state(GtkWindow* window, std::string_view label, const fs::path& file) {
  const auto saved = load_window_state(file, label);
  if (!saved) return true;
  gtk_window_set_decorated(window, saved->decorated);
  // Zero is the default size, found in a record saved before any normal geometry was known; such a
  // window keeps its own size and place.
  if (saved->width > 0 && saved->height > 0) {
    gtk_window_resize(window, saved->width, saved->height);
    if (on_some_monitor(*saved)) gtk_window_move(window, saved->x, saved->y);
  }
  if (saved->maximized) gtk_window_maximize(window);
  if (saved->fullscreen) gtk_window_fullscreen(window);
  // The window is not shown here: the caller shows it or leaves it hidden by this result, which is
  // true when there is no record.
  return saved->visible;
}

void track_window_state(GtkWindow* window, std::string_view label, const fs::path& file) {
  // Shared by the window's handlers and gone with the last of them, when the window goes:
  // a pending save would otherwise read a dead window.
  auto t = std::make_shared<Tracker>(window, std::string(label), file,
                                     load_window_state(file, label).value_or(WindowState{}));
  // Found again by save_pending_window_state; a weak hold, so the window's going still ends it.
  g_object_set_data_full(G_OBJECT(window), kTrackerKey, new std::weak_ptr<Tracker>(t),
                         [](gpointer held) { delete static_cast<std::weak_ptr<Tracker>*>(held); });
  for (const char* changed : {"configure-event", "window-state-event"}) {
    connect_signal(window, changed, [t](GtkWidget*, GdkEvent*) -> gboolean {
      schedule_save(*t);
      // FALSE lets the event go on to the other handlers, as it does for delete-event below, where
      // closing must continue.
      return FALSE;
    });
  }
  connect_signal(window, "show", [t](GtkWidget*) { schedule_save(*t); });
  // A window being destroyed is hidden on its way out; that is not the user hiding it.
  connect_signal(window, "hide", [t](GtkWidget* widget) {
    if (!gtk_widget_in_destruction(widget)) save_now(*t);
  });
  connect_signal(window, "delete-event", [t](GtkWidget*, GdkEvent*) -> gboolean {
    save_now(*t);
    return FALSE;
  });
}

void save_pending_window_state(GtkWindow* window) {
  const auto* held = static_cast<std::weak_ptr<Tracker>*>(g_object_get_data(G_OBJECT(window), kTrackerKey));
  if (!held) return;
  // The lock fails once the handlers have released the Tracker. Without a running timer no delayed
  // save is waiting, so nothing is written.
  if (const auto t = held->lock(); t && t->timer) save_now(*t);
}

}  // namespace cv
