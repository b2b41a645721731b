#pragma once
// A labelled top-level window hosting one web view.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/platform/app_context.hpp"
#include "src/platform/commands/held_events.hpp"
#include "src/platform/monitors.hpp"

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace cv {

struct WindowOptions {
  WindowTemplate layout;
  std::optional<std::string> user_agent;
  // Asked before every navigation of the window's page; false cancels it.
  std::function<bool(const std::string& url)> navigation_filter;
  // False: the window is built without loading its page, which waits for start_page().
  bool load_page = true;
};

class Window {
 public:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& label() const;

  void show();
  void hide();
  void close();  // a close request, as the system's close button makes it
  // Ends the window at once, without asking its page; the destroyed event follows.
  void destroy();
  void minimize();
  void unminimize();
  void maximize();
  void unmaximize();
  void toggle_maximize();
  void focus();
  // Shown, unminimised, raised and focused, as when the user picks the window from the taskbar.
  void bring_forward();
  // Moves the window with the pointer while the primary button stays down; nothing when it
  // is not down.
  void start_dragging();
  void request_attention();
  void set_always_on_top(bool on);
  // Logical pixels: the content area's size, and the window's top-left corner on the screen.
  // The corner is set again when the window next maps, since a window manager may place a
  // newly mapped window where it likes.
  void resize(int width, int height);
  void move(int x, int y);
  // Shows or hides the web inspector; false when developer tools are switched off.
  bool toggle_inspector();

  bool is_visible() const;
  // Whether the window has been shown at all since it was built.
  bool has_been_shown() const;
  bool is_minimized() const;
  bool is_maximized() const;
  bool is_fullscreen() const;
  bool is_focused() const;
  bool is_decorated() const;
  bool is_resizable() const;
  bool is_always_on_top() const;
  bool is_closable() const;
  bool is_enabled() const;
  std::string title() const;
  int scale_factor() const;
  // Physical pixels: the content area, and the whole window with its frame.
  Rect inner_rect() const;
  Rect outer_rect() const;

  void load(const std::string& url);
  // Loads the window's own page if it was built without it and nothing else was loaded since.
  void start_page();
  // The address of the page shown or loading; none before the first load starts.
  std::optional<std::string> url() const;
  // Runs a script in the top frame's page world; fire-and-forget, the result is dropped.
  void run_script(const std::string& script);
  // Hands a shell event to the listeners of the shown document when it is `document`.
  void deliver_event(std::string_view document, const ShellEvent& event);

  GtkWindow* gtk_window() const;
  WebKitWebView* web_view() const;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace cv
