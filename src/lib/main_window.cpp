#include "src/lib/main_window.hpp"

#include "config/shell_events.hpp"
#include "src/ingame/watcher.hpp"
#include "src/lib/chat_window.hpp"
#include "src/lib/notify_window.hpp"
#include "src/lib/snip.hpp"
#include "src/lib/tray.hpp"
#include "src/lib/web_origin.hpp"

namespace cv {

status setup_app(Shell& shell) {
  const auto& context = shell.context();
  if (context.config.windows.empty()) return fail("the configuration has no template for the main window");
  const bool thin = is_thin_shell(context.settings);
  auto filter = [origin = web_url(context.settings)](const std::string& url) {
    return allow_main_navigation(origin, url);
  };
  WindowOptions options{context.config.windows.front(), kUserAgent, std::move(filter)};
  options.layout.url = thin ? "boot.html" : "/";
  auto main = shell.build_window(std::move(options));
  if (!main) return fail(main.error());
  if (thin) (*main)->show();
  (void)ensure_notify_window(shell);
  (void)ensure_chat_window(shell);
  if (auto tray = create_tray(shell); !tray) return tray;
  return spawn_ingame_watcher(shell);
}

void on_app_window_event(Window& window, WindowEvent& event) {
  switch (event.kind) {
    case WindowEventKind::close_requested:
      if (window.label() == "main") {
        event.prevent_close();
        window.hide();
      }
      break;
    case WindowEventKind::destroyed:
      if (window.label() == "snip") cancel_pending_snip();
      break;
    case WindowEventKind::focused:
      if (window.label() == "main") Shell::current().emit(shell_events::win_focus, true);
      break;
  }
}

void show_main_window(Shell& shell) {
  if (Window* main = shell.window("main")) {
    main->unminimize();
    main->show();
    main->focus();
  }
}

void on_second_instance(Shell& shell, std::vector<std::string>, std::string) { show_main_window(shell); }

void wf_quit(Shell& shell) { shell.request_exit(0); }

}  // namespace cv
