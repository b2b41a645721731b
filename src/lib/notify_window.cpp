#include "src/lib/notify_window.hpp"

#include "config/shell_events.hpp"
#include "config/window_labels.hpp"
#include "src/lib/notify_layout.hpp"

namespace cv {
namespace {

// A frameless strip above every window that never takes the focus; its page draws the cards
// on a transparent background. Built hidden: the page shows it once it has a card.
WindowTemplate notify_template() {
  WindowTemplate t;
  t.label = window_labels::notify;
  t.url = "notif.html";
  t.title = "";
  t.width = kNotifWidth;
  t.height = notif_height(1);
  t.visible = false;
  t.decorations = false;
  t.shadow = false;
  t.transparent = true;
  // Where no compositor runs, the cards sit on the page's own dark instead of black.
  t.background_color = Rgba{9, 13, 19, 255};
  t.always_on_top = true;
  t.resizable = t.minimizable = t.maximizable = false;
  t.focusable = false;
  t.focus = false;
  t.skip_taskbar = true;
  return t;
}

result<Window*> build_notify_window(Shell& shell, bool load_page) {
  WindowOptions options;
  options.layout = notify_template();
  options.load_page = load_page;
  return shell.build_window(std::move(options));
}

}  // namespace

result<Window*> ensure_notify_window(Shell& shell) {
  Window* built = shell.window(window_labels::notify);
  if (!built) return build_notify_window(shell, true);
  built->start_page();
  return built;
}

void prepare_notify_window(Shell& shell) {
  if (!shell.window(window_labels::notify)) (void)build_notify_window(shell, false);
}

status notif_push(Shell& shell, const NotifCard& card) {
  if (auto window = ensure_notify_window(shell); !window) return fail(window.error());
  nlohmann::ordered_json payload{{"title", card.title}, {"body", card.body}, {"kind", card.kind}, {"link", card.link}};
  shell.emit_to(window_labels::notify, shell_events::notif_card, payload);
  return ok();
}

status notif_layout(Shell& shell, std::int32_t count) {
  auto window = ensure_notify_window(shell);
  if (!window) return fail(window.error());
  Window& notify = **window;
  const auto placement = notif_placement(count, primary_monitor());
  if (!placement) {
    notify.hide();
    return ok();
  }
  notify.resize(placement->width, placement->height);
  if (placement->position) notify.move(placement->position->x, placement->position->y);
  notify.show();
  return ok();
}

status notif_navigate(Shell& shell, const std::string& link) {
  Window* main = shell.window(window_labels::main);
  if (!main) return ok();
  main->bring_forward();
  shell.emit_to(window_labels::main, shell_events::notif_nav, link);
  return ok();
}

}  // namespace cv
