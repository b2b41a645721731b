/*
 * Builds the main window at startup, prepares the hidden notification and chat windows behind it,
 * then starts the tray and the in-game watcher. Later window events reach one handler that tells
 * windows apart by label: closing the main window only hides it, and a destroyed snip overlay
 * cancels the snip waiting on it. A second start brings the existing main window forward.
 */
#include "src/lib/main_window.hpp"

#include "config/shell_events.hpp"
#include "config/window_labels.hpp"
#include "src/ingame/watcher.hpp"
#include "src/lib/chat_window.hpp"
#include "src/lib/notify_window.hpp"
#include "src/lib/snip.hpp"
#include "src/lib/tray.hpp"
#include "src/lib/web_origin.hpp"

namespace cv {

status setup_app(Shell& shell) {
  const auto& context = shell.context();
  // The first configured window is the template, so an empty list has to fail before front() is
  // called on it.
  if (context.config.windows.empty()) return fail("the configuration has no template for the main window");
  const bool thin = is_thin_shell(context.settings);
  auto filter = [origin = web_url(context.settings)](const std::string& url) {
    return allow_main_navigation(origin, url);
  };
  WindowOptions options{context.config.windows.front(), kUserAgent, std::move(filter)};
  // A thin shell opens boot.html and is shown as soon as it is built; otherwise the window opens
  // "/" and is not shown here.
  options.layout.url = thin ? "boot.html" : "/";
  auto main = shell.build_window(std::move(options));
  if (!main) return fail(main.error());
  if (thin) (*main)->show();
  // The hidden windows exist from here on, but their pages wait for the main page's, which
  // the user is waiting for: loading them alongside slows its start by a fifth.
  prepare_notify_window(shell);
  prepare_chat_window(shell);
  // The label check passes over the loads of other windows, the two hidden pages included. A
  // hidden window that could not be built is skipped.
  shell.on_page_loaded([&shell](const std::string& label) {
    if (label != window_labels::main) return;
    for (auto hidden : {window_labels::notify, window_labels::chat}) {
      if (Window* window = shell.window(hidden)) window->start_page();
    }
  });
  // A tray failure ends the setup before the watcher starts.
  if (auto tray = create_tray(shell); !tray) return tray;
  return spawn_ingame_watcher(shell);
}

void on_app_window_event(Shell& shell, Window& window, WindowEvent& event) {
  switch (event.kind) {
    case WindowEventKind::close_requested:
      if (window.label() == window_labels::main) {
        event.prevent_close();
        window.hide();
      }
      break;
    // An overlay can go away without a submit or cancel, and the snip would then wait out its
    // whole time limit. After a submit the slot is already empty, so nothing is answered twice.
    case WindowEventKind::destroyed:
      if (window.label() == window_labels::snip) cancel_pending_snip();
      break;
    case WindowEventKind::focused:
      if (window.label() == window_labels::main) shell.emit(shell_events::win_focus, true);
      break;
  }
}

void show_main_window(Shell& shell) {
  if (Window* main = shell.window(window_labels::main)) main->bring_forward();
}

void on_second_instance(Shell& shell, std::vector<std::string>, std::string) {
  show_main_window(shell);
}

void wf_quit(Shell& shell) {
  shell.request_exit(0);
}

}  // namespace cv
