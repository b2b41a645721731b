#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <utility>

#include "src/platform/commands/held_events.hpp"
#include "src/platform/webkit/shell_impl.hpp"
#include "src/platform/window.hpp"

namespace cv {

// Events a window can hold for its first page.
inline constexpr std::size_t kHeldEventLimit = 64;

struct Window::Impl {
  Shell::Impl* shell = nullptr;
  std::string label;
  GtkWidget* window = nullptr;    // owned by GTK's toplevel list until destroyed
  WebKitWebView* view = nullptr;  // owned by the window
  gobject_ptr<WebKitUserContentManager> content;
  gulong command_handler = 0;  // on `content`
  std::function<bool(const std::string&)> navigation_filter;
  bool refused_load = false;  // the filter stopped the top frame's current load
  bool always_on_top = false;
  bool shown_once = false;
  // The last move() until the window next maps, logical pixels.
  std::optional<std::pair<int, int>> requested_position;
  // The id the shown document's bridge announced; empty from a commit until the new
  // document announces itself.
  std::string current_document;
  // The page a window built without loading it waits to load.
  std::optional<std::string> waiting_page;
  // Events sent to the window before its first page has finished loading: each waits until
  // that page listens for it, and is dropped when the page goes.
  bool first_load_finished = false;
  HeldEvents held_events{kHeldEventLimit};

  // The content manager may outlive the window inside WebKit: stop its calls reaching us.
  ~Impl() {
    if (command_handler) g_signal_handler_disconnect(content.get(), command_handler);
  }
};

}  // namespace cv
