/*
 * Runs the GTK application and ties its windows, plug-ins, commands and events together.
 * Registration calls fill the Impl with plug-ins, handlers and hooks; run() then initialises the
 * plug-ins, starts GTK and stays in the main loop until something quits it. The Impl's list owns
 * the windows, which enter it in build_window and leave it in drop_window. Events pass from emit
 * or emit_to through the listener table to the listening documents, after a hop to the main thread
 * when called elsewhere.
 */
#include <gtk/gtk.h>
#include <sodium.h>

#include "src/platform/local_origin.hpp"
#include "src/platform/log.hpp"
#include "src/platform/main_thread.hpp"
#include "src/platform/webkit/shell_impl.hpp"
#include "src/platform/webkit/window_impl.hpp"

namespace cv {
namespace {

// Asks who owns GLib's default main context instead of comparing thread ids. While no thread runs
// or has acquired that context, this is false even on the main thread, and an emit is then posted.
bool on_main_thread() {
  return g_main_context_is_owner(g_main_context_default());
}

// Template pages name stored files ("boot.html", "/"); anything with a scheme is loaded as is.
std::string page_address(const std::string& url) {
  if (url.find("://") != std::string::npos) return url;
  // One leading slash is dropped before the separator is added, so "boot.html" and "/boot.html"
  // give the same address and "/" gives the origin with a single slash.
  return std::string(local_origin) + "/" + (url.starts_with("/") ? url.substr(1) : url);
}

// The application icon of the stored assets becomes every window's icon.
void set_default_window_icon(const AssetTable& assets) {
  const auto png = assets.get("/icon.png");
  gobject_ptr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
  bool loaded = false;
  if (png) {
    // The result is kept for later and the close stands left of the &&, so a failed write cannot
    // short-circuit the close.
    const bool written =
        gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(png->data()), png->size(), nullptr);
    // Closed in every case: a loader left open complains when it is freed.
    loaded = gdk_pixbuf_loader_close(loader.get(), nullptr) && written;
  }
  if (!loaded) return log().write("shell", LogLevel::warn, "the application icon cannot be loaded");
  gtk_window_set_default_icon(gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

}  // namespace

Shell::Shell() : impl_(std::make_unique<Impl>()) {}
Shell::~Shell() = default;

void Shell::add_plugin(std::unique_ptr<Plugin> plugin) {
  impl_->plugins.push_back(std::move(plugin));
}
void Shell::on_invoke(InvokeHandler handler) {
  impl_->dispatcher.set_own_commands(std::move(handler));
}
// There is one setup hook, so a second call replaces the first; the window, page and exit hooks
// accumulate instead.
void Shell::on_setup(SetupHook hook) {
  impl_->setup_hook = std::move(hook);
}
void Shell::on_window_event(WindowEventHandler handler) {
  impl_->window_event_handlers.push_back(std::move(handler));
}
void Shell::on_window_created(std::function<void(Window&)> hook) {
  impl_->window_created_hooks.push_back(std::move(hook));
}
void Shell::on_document_changed(std::function<void(const std::string&)> hook) {
  impl_->document_changed_hooks.push_back(std::move(hook));
}
void Shell::on_page_loaded(std::function<void(const std::string&)> hook) {
  impl_->page_loaded_hooks.push_back(std::move(hook));
}
void Shell::on_exit(std::function<void()> hook) {
  impl_->exit_hooks.push_back(std::move(hook));
}
void Shell::register_command(std::string key, CommandBody body) {
  impl_->dispatcher.add(std::move(key), std::move(body));
}

const AppContext& Shell::context() const {
  return impl_->context;
}

result<int> Shell::run(AppContext context) {
  impl_->context = std::move(context);
  // Once, before any thread draws tokens or nonces from it.
  if (sodium_init() < 0) return fail("error while running application: the random source cannot start");
  // Plug-ins start before GTK does, so init can register commands and hooks but cannot build
  // windows yet. The first failure ends the run without the exit hooks.
  for (auto& plugin : impl_->plugins) {
    if (auto started = plugin->init(*this); !started) {
      return fail("error while running application: " + std::string(plugin->name()) + ": " + started.error());
    }
  }
  // Screen capture, the foreground query and window placement are X11 facilities: on a
  // Wayland desktop the shell runs through XWayland.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(nullptr, nullptr)) return fail("error while running application: cannot open the display");
  set_default_window_icon(*impl_->context.assets);
  impl_->web_context = create_web_context(*impl_);
  register_core_commands(*this);

  std::optional<std::string> setup_error;
  // Posted so that the hook runs inside the main loop, where gtk_main_quit has a loop to end.
  // Capturing setup_error by reference works because this frame stays alive throughout gtk_main.
  post_to_main([this, &setup_error] {
    if (!impl_->setup_hook) return;
    if (auto done = impl_->setup_hook(*this); !done) {
      setup_error = done.error();
      gtk_main_quit();
    }
  });
  gtk_main();
  // These run after a failed setup too, before its error is returned.
  for (auto& hook : impl_->exit_hooks) hook();
  if (setup_error) return fail("Failed to setup app: " + *setup_error);
  return impl_->exit_code;
}

result<Window*> Shell::build_window(WindowOptions options) {
  if (window(options.layout.label)) return fail("a window labelled " + options.layout.label + " already exists");
  // The address and both flags are read now because options is moved into create_window below.
  const std::string address = page_address(options.layout.url);
  const bool visible = options.layout.visible;
  const bool load_page = options.load_page;
  impl_->windows.push_back(create_window(*impl_, std::move(options)));
  Window& built = *impl_->windows.back();
  // The window is already in the list here, so a hook can find it by its label.
  for (auto& hook : impl_->window_created_hooks) hook(built);
  if (load_page)
    built.load(address);
  else
    built.impl().waiting_page = address;
  if (visible) built.show();
  return &built;
}

Window* Shell::window(std::string_view label) const {
  for (auto& w : impl_->windows) {
    if (w->label() == label) return w.get();
  }
  return nullptr;
}

std::vector<Window*> Shell::windows() const {
  std::vector<Window*> all;
  for (auto& w : impl_->windows) all.push_back(w.get());
  return all;
}

void Shell::emit(std::string_view event, const nlohmann::ordered_json& payload, std::optional<std::string> source) {
  if (!on_main_thread()) {
    // The event name and payload are copied into the closure, since the caller's data may be gone
    // when the main thread runs it.
    return post_to_main(
        [this, event = std::string(event), payload, source = std::move(source)] { emit(event, payload, source); });
  }
  const ShellEvent sent{std::string(event), payload.dump(), std::move(source)};
  for (const auto& target : impl_->listeners.targets(event)) {
    // A listener whose window is gone is skipped; unlike emit_to, nothing is held for a page still
    // loading.
    if (auto* w = window(target.label)) w->deliver_event(target.document, sent);
  }
}

void Shell::emit_to(std::string_view label, std::string_view event, const nlohmann::ordered_json& payload,
                    std::optional<std::string> source) {
  if (!on_main_thread()) {
    return post_to_main([this, label = std::string(label), event = std::string(event), payload,
                         source = std::move(source)] { emit_to(label, event, payload, source); });
  }
  Window* target = window(label);
  if (!target) return;
  ShellEvent sent{std::string(event), payload.dump(), std::move(source)};
  if (target->impl().first_load_finished) return impl_->deliver_to(*target, sent);
  target->impl().held_events.hold(std::move(sent));
}

void Shell::Impl::deliver_to(Window& target, const ShellEvent& event) {
  for (const auto& listener : listeners.targets(event.name, target.label()))
    target.deliver_event(listener.document, event);
}

void Shell::Impl::release_held_events(Window& target) {
  for (const auto& event : target.impl().held_events.take_heard(listeners, target.label())) deliver_to(target, event);
}

void Shell::Impl::page_loaded(Window& window) {
  // Set before the release and the hooks, so an emit_to made by a hook goes straight to the
  // listeners instead of being held.
  window.impl().first_load_finished = true;
  release_held_events(window);
  for (auto& hook : page_loaded_hooks) hook(window.label());
}

void Shell::request_exit(int code) {
  {
    std::lock_guard lock(impl_->exit_mutex);
    // The first request wins: request_exit(0) followed by request_exit(3) ends the run with 0.
    if (impl_->exiting) return;
    impl_->exiting = true;
    impl_->exit_code = code;
  }
  post_to_main([] { gtk_main_quit(); });
}

void Shell::spawn_task(std::function<void()> work) {
  constexpr int kWorkers = 4;
  // The pool is created on first use; at most four tasks run at once and further ones queue.
  if (!impl_->workers) {
    impl_->workers = g_thread_pool_new(
        [](gpointer task, gpointer) {
          std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(task));
          (*owned)();
        },
        nullptr, kWorkers, FALSE, nullptr);
  }
  g_thread_pool_push(impl_->workers, new std::function<void()>(std::move(work)), nullptr);
}

void Shell::Impl::window_event(Window& window, WindowEvent& event) {
  for (auto& handler : window_event_handlers) handler(window, event);
}

void Shell::Impl::document_changed(const std::string& label) {
  listeners.forget_window(label);
  // What still waits was meant for the window's first page, which is gone.
  for (auto& window : windows) {
    // Events held before the first load has finished survive, because the document change may be
    // that first page arriving.
    if (window->label() == label && window->impl().first_load_finished) window->impl().held_events.clear();
  }
  for (auto& hook : document_changed_hooks) hook(label);
}

void Shell::Impl::drop_window(Window* window) {
  // Runs while the window is still in the list, so hooks can look it up by label.
  document_changed(window->label());
  auto it = std::find_if(windows.begin(), windows.end(), [&](auto& w) { return w.get() == window; });
  if (it == windows.end()) return;
  // Freed after the destroy signal has finished with it.
  post_to_main([owned = std::shared_ptr<Window>(std::move(*it))] {});
  // The entry is empty by now, its ownership having moved to the closure, so erasing it destroys
  // no window.
  windows.erase(it);
}

}  // namespace cv
