#include "src/lib/chat_window.hpp"

#include <mutex>

#include "config/shell_events.hpp"
#include "config/window_labels.hpp"
#include "src/lib/chat_layout.hpp"
#include "src/lib/chat_rules.hpp"
#include "src/lib/main_window.hpp"
#include "src/lib/web_origin.hpp"

namespace cv {
namespace {

// The conversation the chat window was last told to show; never cleared, as a hidden or
// destroyed window already makes chat_is_open false.
struct ActiveChat {
  std::mutex mutex;
  std::string fid;
};
ActiveChat ACTIVE_CHAT;

void set_active_chat(const std::string& fid) {
  std::lock_guard lock(ACTIVE_CHAT.mutex);
  ACTIVE_CHAT.fid = fid;
}

bool is_active_chat(const std::string& fid) {
  std::lock_guard lock(ACTIVE_CHAT.mutex);
  return ACTIVE_CHAT.fid == fid;
}

WindowOptions chat_window_options(const Settings& settings, bool load_page) {
  WindowTemplate layout;
  layout.label = window_labels::chat;
  layout.url = "chat.html";
  layout.title = "好友列表";
  layout.width = 660;
  layout.height = 520;
  layout.min_width = 520;
  layout.min_height = 400;
  layout.decorations = false;
  layout.visible = false;
  auto filter = [origin = web_url(settings)](const std::string& url) { return allow_chat_navigation(origin, url); };
  return {std::move(layout), kUserAgent, std::move(filter), load_page};
}

result<Window*> chat_window_without_page(Shell& shell) {
  if (Window* chat = shell.window(window_labels::chat)) return chat;
  return shell.build_window(chat_window_options(shell.context().settings, false));
}

// A window shown for the first time opens in the middle of the main window's monitor, not
// wherever the system puts a window that names no place.
void place_before_first_show(Shell& shell, Window& chat) {
  if (chat.has_been_shown()) return;
  const Window* main = shell.window(window_labels::main);
  const Rect size = chat.inner_rect();
  if (const auto at = chat_position(main ? monitor_of_window(*main) : primary_monitor(), size.width, size.height))
    chat.move(at->x, at->y);
}

}  // namespace

result<Window*> ensure_chat_window(Shell& shell) {
  auto chat = chat_window_without_page(shell);
  if (chat) (*chat)->start_page();
  return chat;
}

void prepare_chat_window(Shell& shell) {
  (void)chat_window_without_page(shell);
}

status chat_open(Shell& shell, const ChatOpen& request) {
  if (!is_valid_fid(request.fid)) return fail("bad fid");
  const auto built = chat_window_without_page(shell);
  if (!built) return fail(built.error());
  Window& chat = **built;
  const std::string origin = web_url(shell.context().settings);
  const Window* main = shell.window(window_labels::main);
  if (should_navigate_chat(origin, main ? main->url() : std::nullopt, chat.url())) {
    // The reloaded page reads the conversation from its address; a window that has not
    // started its own page goes there directly.
    const std::string target = chat_page_url(origin, request);
    if (chat.url())
      chat.run_script(replace_location_script(target));
    else
      chat.load(target);
  } else {
    chat.start_page();
    const nlohmann::json view = request.view ? nlohmann::json(*request.view) : nlohmann::json(nullptr);
    shell.emit_to(window_labels::chat, shell_events::chat_switch, nlohmann::json{{"fid", request.fid}, {"view", view}});
  }
  set_active_chat(request.fid);
  place_before_first_show(shell, chat);
  chat.bring_forward();
  return ok();
}

status chat_active(const std::string& fid) {
  set_active_chat(fid);
  return ok();
}

bool chat_is_open(Shell& shell, const std::string& fid) {
  if (!is_active_chat(fid)) return false;
  const Window* chat = shell.window(window_labels::chat);
  return chat && chat->is_visible();
}

status chat_set_topmost(Shell& shell, bool on) {
  Window* chat = shell.window(window_labels::chat);
  if (!chat) return fail("no chat window");
  chat->set_always_on_top(on);
  return ok();
}

}  // namespace cv
