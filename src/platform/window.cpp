// Window operations the shell and the pages ask for. Each is fire-and-forget.
#include "src/platform/webkit/window_impl.hpp"

namespace cv {

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Leaves the GTK window alone: Impl's destructor only disconnects the command handler, and
// destroy() is what ends the widget.
Window::~Window() = default;

const std::string& Window::label() const {
  return impl_->label;
}
GtkWindow* Window::gtk_window() const {
  return GTK_WINDOW(impl_->window);
}
WebKitWebView* Window::web_view() const {
  return impl_->view;
}

namespace {
// A widget has no GdkWindow until it is realized; it then reads as having no state flags, so
// neither minimized nor fullscreen.
GdkWindowState state_of(GtkWidget* w) {
  GdkWindow* gdk = gtk_widget_get_window(w);
  return gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
}
}  // namespace

void Window::show() {
  impl_->shown_once = true;
  gtk_widget_show(impl_->window);
}
void Window::hide() {
  gtk_widget_hide(impl_->window);
}
// Goes through the "delete-event" handler, where a close_requested listener may prevent the close;
// destroy() skips that question.
void Window::close() {
  gtk_window_close(gtk_window());
}
// Emits "destroy", whose handler has the shell drop this window, so do not use the object after
// the call.
void Window::destroy() {
  gtk_widget_destroy(impl_->window);
}
void Window::minimize() {
  gtk_window_iconify(gtk_window());
}
void Window::unminimize() {
  gtk_window_deiconify(gtk_window());
}
void Window::maximize() {
  gtk_window_maximize(gtk_window());
}
void Window::unmaximize() {
  gtk_window_unmaximize(gtk_window());
}
void Window::toggle_maximize() {
  is_maximized() ? unmaximize() : maximize();
}
void Window::focus() {
  gtk_window_present(gtk_window());
}

// show() comes first because it also records shown_once, which presenting a hidden window through
// GTK alone would not.
void Window::bring_forward() {
  show();
  unminimize();
  focus();
}
void Window::request_attention() {
  gtk_window_set_urgency_hint(gtk_window(), TRUE);
}

// The position is read against the root window because the move drag expects root coordinates.
void Window::start_dragging() {
  GdkDisplay* display = gtk_widget_get_display(impl_->window);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  GdkWindow* root = gdk_screen_get_root_window(gtk_widget_get_screen(impl_->window));
  int x = 0, y = 0;
  GdkModifierType held{};
  gdk_window_get_device_position(root, pointer, &x, &y, &held);
  // The page asks on a press, but a quick click may be over before the request arrives: a
  // move begun then would wait for a release that never comes, and the window would follow
  // the pointer until the next click.
  if (!(held & GDK_BUTTON1_MASK)) return;
  // No input event is at hand here, so GDK_CURRENT_TIME stands in for its timestamp; button 1
  // matches the mask tested above.
  gtk_window_begin_move_drag(gtk_window(), 1, x, y, GDK_CURRENT_TIME);
}

// GTK 3 has no getter for keep-above, so the flag is kept here; it tells what was asked for, not
// what the window manager granted.
void Window::set_always_on_top(bool on) {
  impl_->always_on_top = on;
  gtk_window_set_keep_above(gtk_window(), on);
}

// Both sizes must be above zero, as gtk_window_resize rejects anything else.
void Window::resize(int width, int height) {
  // A window the user may not resize takes the size its content asks for, whatever it is told.
  if (!is_resizable()) gtk_widget_set_size_request(impl_->window, width, height);
  gtk_window_resize(gtk_window(), width, height);
}

// The position is also stored because a window manager may choose its own place for a newly shown
// window; the "map-event" handler then repeats the move once and clears it.
void Window::move(int x, int y) {
  impl_->requested_position = {x, y};
  gtk_window_move(gtk_window(), x, y);
}

// Returns false, doing nothing, when the view's settings have developer extras off; otherwise
// true, whether it opened or closed the inspector.
bool Window::toggle_inspector() {
  if (!webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(impl_->view))) return false;
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(impl_->view);
  // The inspector has a web view of its own only while it is open, so this tells which way to
  // toggle.
  if (webkit_web_inspector_get_web_view(inspector))
    webkit_web_inspector_close(inspector);
  else
    webkit_web_inspector_show(inspector);
  return true;
}

// A minimized window still counts as visible, since iconifying does not clear GTK's visible flag.
bool Window::is_visible() const {
  return gtk_widget_get_visible(impl_->window);
}
bool Window::has_been_shown() const {
  return impl_->shown_once;
}
bool Window::is_minimized() const {
  return state_of(impl_->window) & GDK_WINDOW_STATE_ICONIFIED;
}
bool Window::is_maximized() const {
  return gtk_window_is_maximized(gtk_window());
}
bool Window::is_fullscreen() const {
  return state_of(impl_->window) & GDK_WINDOW_STATE_FULLSCREEN;
}
bool Window::is_focused() const {
  return gtk_window_has_toplevel_focus(gtk_window());
}
bool Window::is_decorated() const {
  return gtk_window_get_decorated(gtk_window());
}
bool Window::is_resizable() const {
  return gtk_window_get_resizable(gtk_window());
}
bool Window::is_always_on_top() const {
  return impl_->always_on_top;
}

bool Window::is_closable() const {
  return gtk_window_get_deletable(gtk_window());
}
bool Window::is_enabled() const {
  return gtk_widget_get_sensitive(impl_->window);
}
int Window::scale_factor() const {
  return gtk_widget_get_scale_factor(impl_->window);
}

// GTK reports logical pixels and the result is in device pixels: at scale 2, origin (100, 50) and
// size 800 by 600 give 200, 100, 1600, 1200. move() and resize() take unscaled values. Before the
// window is realized the origin stays 0, 0.
Rect Window::inner_rect() const {
  const int scale = scale_factor();
  int x = 0, y = 0, width = 0, height = 0;
  if (GdkWindow* gdk = gtk_widget_get_window(impl_->window)) gdk_window_get_origin(gdk, &x, &y);
  gtk_window_get_size(gtk_window(), &width, &height);
  return {x * scale, y * scale, width * scale, height * scale};
}

// Includes the window manager's frame where there is one. An unrealized window falls back to
// inner_rect(), which is already scaled.
Rect Window::outer_rect() const {
  GdkWindow* gdk = gtk_widget_get_window(impl_->window);
  if (!gdk) return inner_rect();
  const int scale = scale_factor();
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdk, &frame);
  return {frame.x * scale, frame.y * scale, frame.width * scale, frame.height * scale};
}

// An untitled window yields a null pointer, from which a std::string must not be built.
std::string Window::title() const {
  const char* t = gtk_window_get_title(gtk_window());
  return t ? t : "";
}

// Any explicit load replaces the waiting page, so a later start_page() does nothing.
void Window::load(const std::string& url) {
  impl_->waiting_page.reset();
  webkit_web_view_load_uri(impl_->view, url.c_str());
}

// The copy matters: load() resets waiting_page before it reads its argument, so a reference into
// the optional would dangle.
void Window::start_page() {
  if (auto page = impl_->waiting_page) load(*page);
}

std::optional<std::string> Window::url() const {
  const char* uri = webkit_web_view_get_uri(impl_->view);
  if (!uri) return std::nullopt;
  return uri;
}

// Runs in the page's own script world, with no callback, so neither a result nor a script error
// comes back.
void Window::run_script(const std::string& script) {
  webkit_web_view_evaluate_javascript(impl_->view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Between a commit and the new document's announcement current_document is empty, so an event
// addressed to the old document is dropped here.
void Window::deliver_event(std::string_view document, const ShellEvent& event) {
  // Checked here and again by the bridge: the document may change before the call runs.
  if (document != impl_->current_document) return;
  // Values travel as function arguments, not spliced into the script, so quotes in a payload need
  // no escaping. Each must be valid UTF-8, as g_variant_new_string requires.
  GVariantDict args;
  g_variant_dict_init(&args, nullptr);
  g_variant_dict_insert_value(&args, "doc", g_variant_new_string(std::string(document).c_str()));
  g_variant_dict_insert_value(&args, "name", g_variant_new_string(event.name.c_str()));
  g_variant_dict_insert_value(&args, "payload", g_variant_new_string(event.payload.c_str()));
  // Window labels are never empty: the empty text stands for an event without a sender.
  g_variant_dict_insert_value(&args, "source", g_variant_new_string(event.source.value_or("").c_str()));
  // The world name must match kBridgeWorld in the window builder, since the bridge's globals exist
  // only there. The call takes over the floating dictionary, so nothing is freed here.
  webkit_web_view_call_async_javascript_function(
      impl_->view, "if (window.__cvDeliverEvent) window.__cvDeliverEvent(doc, name, payload, source);", -1,
      g_variant_dict_end(&args), "shell-bridge", nullptr, nullptr, nullptr, nullptr);
}

}  // namespace cv
